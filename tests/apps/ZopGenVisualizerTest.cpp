// zopGen reporting the instances it parses from data to a visualizer socket.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/VisualizerReceiver.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace zop {
namespace {

using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// Reads a frame's payload: integer slots and texts.
class FrameReader {
public:
  explicit FrameReader(const std::string& payload) : bytes_(payload) {}
  std::int32_t Integer() {
    if (at_ + 8 > bytes_.size())
      throw std::runtime_error("payload ends inside an integer");
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]);
    at_ += 8;
    return static_cast<std::int32_t>(value);
  }
  std::string Text() { // ASCII content in the tests
    auto size = static_cast<std::size_t>(Integer());
    if (at_ + 2 * size > bytes_.size())
      throw std::runtime_error("payload ends inside a text");
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
      text += bytes_[at_ + 2 * i];
    at_ += 2 * size;
    return text;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

private:
  std::string bytes_;
  std::size_t at_ = 0;
};

struct Record {
  std::int32_t itemCode, entryIndex, memberCount, reserved, pathLength, level, literal, kind;
  std::string identity, parent, name, value, kindName;
};

Record ReadRecord(FrameReader& reader) {
  Record r;
  for (std::int32_t* slot : {&r.itemCode, &r.entryIndex, &r.memberCount, &r.reserved, &r.pathLength, &r.level,
                             &r.literal, &r.kind})
    *slot = reader.Integer();
  for (std::string* text : {&r.identity, &r.parent, &r.name, &r.value, &r.kindName})
    *text = reader.Text();
  return r;
}

class ZopGenVisualizer : public ::testing::Test {
protected:
  void SetUp() override {
    const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "ZOP_TEST_SOURCE_DIR names the source folder";
    example = std::string(root) + "/examples/colors/";
    for (const char* name : {"Colors.zdt", "colors.txt", "colors.zop"})
      std::filesystem::copy_file(example + name, dir / name);
  }

  ProgramResult Run(const std::string& arguments) {
    return test::RunShell("cd " + Quote(dir.path()) +
                          " && env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                          Quote(ZopGenPath()) + " colors.zop ename=Color -zop_overwrite=yes " + arguments +
                          " </dev/null");
  }

  test::TempDir dir;
  test::TempDir runtime;
  test::EnvironmentGuard folder{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  std::string example;
};

TEST_F(ZopGenVisualizer, TheColorsListArrivesAsOneFrame) {
  test::VisualizerReceiver receiver(runtime.path(), "zop-visualizer-00001a2b.sock");
  ProgramResult run = Run("-zop_handle_visualizer=1A2B");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(dir / "Color.h"), test::ReadBytes(example + "expected/Color.h"));
  const std::string& frame = receiver.Bytes();
  EXPECT_EQ(receiver.Connections(), 1);
  ASSERT_GE(frame.size(), 4u);
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i)
    length = length << 8 | static_cast<unsigned char>(frame[static_cast<std::size_t>(i)]);
  ASSERT_EQ(length, frame.size() - 4);

  FrameReader reader(frame.substr(4));
  EXPECT_EQ(reader.Text(), dir / "colors.txt");
  EXPECT_EQ(reader.Text(), "Colors");
  EXPECT_EQ(reader.Text(), "colors");
  std::vector<Record> records;
  while (reader.Left() > 104)
    records.push_back(ReadRecord(reader));
  ASSERT_EQ(reader.Left(), 104u);
  const Record closing = ReadRecord(reader);
  EXPECT_EQ(closing.kindName + closing.identity + closing.name, "");
  EXPECT_EQ(closing.itemCode | closing.level | closing.kind | closing.memberCount, 0);

  // The list's record, then per element its record and its member's.
  ASSERT_EQ(records.size(), 7u);
  const Record* list = records.data();
  EXPECT_EQ(list->kindName, "LIST");
  EXPECT_EQ(list->name, "colors");
  EXPECT_EQ(list->entryIndex, 0);
  EXPECT_EQ(list->level, 1);
  EXPECT_EQ(list->itemCode, 11);
  EXPECT_EQ(list->kind, 19);
  const char* values[] = {"Red", "Green", "Blue"};
  std::string memberIdentity;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Record& element = list[1 + 2 * i];
    const Record& member = list[2 + 2 * i];
    EXPECT_EQ(element.kindName, "record");
    EXPECT_EQ(element.identity, std::to_string(i));
    EXPECT_EQ(element.level, list->level + 1);
    EXPECT_EQ(element.memberCount, 1);
    EXPECT_EQ(element.pathLength, 1);
    EXPECT_EQ(element.name, "colors");
    EXPECT_EQ(member.kindName, "IDENTIFIER");
    EXPECT_EQ(member.itemCode, 20);
    EXPECT_EQ(member.kind, 6);
    EXPECT_EQ(member.level, 3);
    EXPECT_EQ(member.value, values[i]);
    EXPECT_EQ(member.parent, "colors");
    if (i == 0)
      memberIdentity = member.identity;
    EXPECT_EQ(member.identity, memberIdentity);
  }
}

TEST_F(ZopGenVisualizer, AFailedParseIsReportedToo) {
  test::WriteBytes(dir / "colors.txt", "Red 42\n");
  test::VisualizerReceiver receiver(runtime.path(), "zop-visualizer-00001a2b.sock");
  ProgramResult run = Run("-zop_handle_visualizer=1a2b");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR"), std::string::npos) << run.output;
  EXPECT_EQ(receiver.Connections(), 1);
  EXPECT_GT(receiver.Bytes().size(), 4u + 104u);
}

// Nothing reaches a listener without the switch; a missing listener, a handle that is no
// hex number or a listener that never answers leave the run as it was.
TEST_F(ZopGenVisualizer, WithoutAViewerTheRunGoesOn) {
  test::VisualizerReceiver silent(runtime.path(), "zop-visualizer-00001a2b.sock", false);
  test::VisualizerReceiver zero(runtime.path(), "zop-visualizer-00000000.sock", false);
  const std::string expected = test::ReadBytes(example + "expected/Color.h");
  for (const char* arguments : {"", "-zop_handle_visualizer=xyz", "-zop_handle_visualizer=2B"}) {
    SCOPED_TRACE(arguments);
    ProgramResult run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(test::ReadBytes(dir / "Color.h"), expected);
  }
  EXPECT_FALSE(silent.HasWaitingConnection());
  EXPECT_FALSE(zero.HasWaitingConnection());
  ProgramResult run = Run("-zop_handle_visualizer=1A2B");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
  EXPECT_TRUE(silent.HasWaitingConnection());
}

} // namespace
} // namespace zop
