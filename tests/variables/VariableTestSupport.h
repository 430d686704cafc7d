// Test doubles for the variable layer: an owner entity, held schemas with a factory, a
// variable kind that logs its release and deletion, and a fixture that captures messages.
#pragma once

#include "runtime/Message.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "variables/HeldSchema.h"
#include "variables/TextVariable.h"
#include "variables/VariableOwner.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zop::test {

// The fields are public and read on each call, so a test can change path, stream, line or kind
// after the owner was handed out, and later calls see the new values.
class FakeOwner : public CVariableOwner {
public:
  std::u16string filePath;
  std::u16string streamName;
  std::int32_t currentLine = -1;
  EntityKind kind = EntityKind::MainScript;

  std::u16string GetFilePath() const override { return filePath; }
  std::u16string GetStreamName() const override { return streamName; }
  std::int32_t GetCurrentLine() const override { return currentLine; }
  EntityKind GetEntityKind() const override { return kind; }
  MessageLocation GetSourceLocation() override {
    MessageLocation location;
    // The path takes precedence, and the stream name stands in only when the path is empty.
    location.entityName = filePath.empty() ? streamName : filePath;
    location.lineNumber = currentLine;
    location.entityKind = static_cast<int>(kind);
    return location;
  }
};

// What the fake schemas saw, shared by all of them.
struct SchemaLog {
  int clears = 0;
  int copies = 0;
  int destroyed = 0;
};

// One log per program, since a static in an inline function is shared by the files that include
// it. Counts go on adding up until a ScopedSchemaFactory resets them.
inline SchemaLog& TheSchemaLog() {
  static SchemaLog log;
  return log;
}

class FakePatternSchema : public CHeldPatternSchema {
public:
  // Schemas are held by shared_ptr, so this counts the moment the last holder lets go, not each
  // release.
  ~FakePatternSchema() override { ++TheSchemaLog().destroyed; }
  void ClearSchema() override {
    ++TheSchemaLog().clears;
    content.clear();
  }
  void SetSchemaEntityKind(EntityKind k) override { kind = k; }
  std::u16string GetSchemaName() const override { return name; }
  // Copies the content only; the target keeps its own kind and name. The cast requires the other
  // schema to be a fake too.
  void CopySchemaFrom(const CHeldPatternSchema& other) override {
    ++TheSchemaLog().copies;
    content = static_cast<const FakePatternSchema&>(other).content;
  }

  EntityKind kind = EntityKind::Unknown;
  std::u16string name;
  std::u16string content;
};

class FakeTypeSchema : public CHeldTypeSchema {
public:
  ~FakeTypeSchema() override { ++TheSchemaLog().destroyed; }
  void ClearSchema() override {
    ++TheSchemaLog().clears;
    content.clear();
  }
  void SetSchemaEntityKind(EntityKind k) override { kind = k; }
  std::u16string GetSchemaName() const override { return name; }
  void CopySchemaFrom(const CHeldTypeSchema& other) override {
    ++TheSchemaLog().copies;
    content = static_cast<const FakeTypeSchema&>(other).content;
  }
  // Sets how many indices a variable of this instance gets for the range -1, -1: with 5 it lists 0
  // to 4.
  std::int32_t GetInstanceEntryCount() const override { return entryCount; }
  // Takes the content over even when it is told to report failure, and does not count as a copy,
  // so the log tells it apart from CopySchemaFrom.
  bool AssignInstanceValues(CHeldTypeSchema& other, LoopStack*) override {
    content = static_cast<FakeTypeSchema&>(other).content;
    return assignResult;
  }
  std::vector<CVariable*> GetNamedInstanceVariables() const override { return named; }

  EntityKind kind = EntityKind::Unknown;
  std::u16string name;
  std::u16string content;
  std::int32_t entryCount = 0;
  bool assignResult = true;
  // Plain pointers: the test that fills the list keeps the variables alive.
  std::vector<CVariable*> named;
};

class FakeSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override {
    return std::make_shared<FakePatternSchema>();
  }
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override { return std::make_shared<FakeTypeSchema>(); }
};

// Installs the fake factory and a fresh schema log for one scope.
class ScopedSchemaFactory {
public:
  // Setting a factory returns the one it replaces, which is kept for the destructor. The log is
  // reset here and not at the end, so a test can read its counts for as long as it needs.
  ScopedSchemaFactory() : previous_(SetHeldSchemaFactory(std::make_shared<FakeSchemaFactory>())) {
    TheSchemaLog() = SchemaLog();
  }
  ~ScopedSchemaFactory() { SetHeldSchemaFactory(previous_); }
  // A copy would put the previous factory back a second time, possibly in the middle of another
  // scope.
  ScopedSchemaFactory(const ScopedSchemaFactory&) = delete;
  ScopedSchemaFactory& operator=(const ScopedSchemaFactory&) = delete;

private:
  std::shared_ptr<CHeldSchemaFactory> previous_;
};

// A text kind that logs "release NAME" and "delete NAME".
class LoggingVariable final : public CTextVariable {
public:
  // The log is kept by reference and written to by the destructor, so it has to outlive the
  // variable.
  LoggingVariable(std::u16string name, std::vector<std::u16string>& log, VariableKind kind = VariableKind::String)
      : CTextVariable(kind, std::move(name)), log_(log) {
    CreateValue();
  }
  // Does not log a release: a "release" entry therefore proves that ReleaseValue was called on the
  // variable.
  ~LoggingVariable() override { log_.push_back(u"delete " + GetName()); }
  // Logs first and then lets the base class do the real release, so the variable behaves like an
  // ordinary text kind.
  void ReleaseValue() override {
    log_.push_back(u"release " + GetName());
    CTextVariable::ReleaseValue();
  }

private:
  std::vector<std::u16string>& log_;
};

// Fresh message counters and captured console output around each test.
class MessageFixture : public ::testing::Test {
protected:
  // The guard member is built before this body runs, so the settings changed here come after it.
  // Both files are switched off to keep the tests from writing them.
  MessageFixture() {
    TheRunState().LogFileSetting = kNo;
    TheRunState().StatFileSetting = kNo;
    capture_.emplace();
  }
  // A failure's report went into the capture with the console text: both are shown.
  ~MessageFixture() override {
    std::string text = capture_->Text();
    if (HasFailure())
      std::fwrite(text.data(), 1, text.size(), stdout);
  }

  int Errors() const { return TheMessageState().ErrorCount; }
  int LastId() const { return TheMessageState().CurrentMessageId; }
  // Console text so far.
  std::string Output() {
    // The text is taken before emplace, which destroys the old capture and starts an empty one.
    // Each call thus returns only what was written since the last.
    std::string text = capture_->Text();
    capture_.emplace();
    return text;
  }

private:
  // Declared before the capture and so destroyed after it: the capture ends first, then the guard.
  StateGuard state_;
  std::optional<CaptureOutput> capture_;
};

} // namespace zop::test
