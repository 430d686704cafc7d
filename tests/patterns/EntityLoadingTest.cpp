/*
 * Loads one small type first from a file and then from text, and checks which names each resulting
 * schema carries. A file gives both file name and path, while text gives the stream name and an
 * empty path. A single loader serves the whole test, and Output() is compared in full after a
 * load, so stray messages fail it.
 */
#include "patterns/EntityLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeSchema.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

const char kType[] = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER }\n$\n"
                     "$END ZOP VERSION=\"1.0.0\"$\n";

using EntityLoading = test::MessageFixture;

TEST_F(EntityLoading, TypeFileAndTypeTextAreNamedAfterTheirSource) {
  test::TempDir dir;
  test::WriteBytes(dir / "t.zdt", kType);
  CRunningBody loader;
  loader.SetEntityKind(EntityKind::MainScript);

  ParseTarget target;
  std::unique_ptr<CTypeSchema> schema;
  ASSERT_TRUE(LoadTypeFile(loader, schema, target, dir.utf16("t.zdt")));
  EXPECT_EQ(Output(), "\nParsing File t.zdt\n( " + dir.path() + "/t.zdt )\n");
  EXPECT_EQ(target.phase, u"Type");
  EXPECT_EQ(schema->GetFileName(), u"t.zdt");
  EXPECT_EQ(schema->GetFilePath(), dir.utf16("t.zdt"));

  ParseTarget streamTarget;
  // The end is moved back by one to leave out the array's terminating NUL.
  const std::u16string text(std::begin(kType), std::end(kType) - 1);
  std::unique_ptr<CTypeSchema> fromText;
  ASSERT_TRUE(LoadTypeText(loader, text, fromText, streamTarget, u"S"));
  EXPECT_EQ(Output(), "\nParsing Stream S\n");
  EXPECT_EQ(streamTarget.phase, u"Type");
  EXPECT_EQ(fromText->GetFilePath(), u"");
  EXPECT_EQ(fromText->GetSourceName(), u"S");

  ParseTarget missingTarget;
  std::unique_ptr<CTypeSchema> missing;
  // A failed load leaves the schema pointer null and sets no phase.
  EXPECT_FALSE(LoadTypeFile(loader, missing, missingTarget, dir.utf16("none.zdt")));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(missingTarget.phase, u"");
}

} // namespace
} // namespace zop
