// zopGen's settings from environment variables.
#pragma once

#include <string>

namespace zop {

enum ParameterContext : int { ContextGeneral = 0, ContextInternal = 1, ContextEnvironment = 2 };

struct ParameterRecord {
  int id;
  int context;
  const char16_t* name;
  const char16_t* helpText;
  const char16_t* defaultValue;
  const char16_t* allowedValues; // ';'-separated; empty: any text
};

inline constexpr int kParameterEnd = 8;

// The nine records, the last one (id 8) ending the table.
extern const ParameterRecord ParameterTable[9];

// Reads every parameter into its setting; false when a value was rejected (and reported
// as ERR_EXEC_ENVIRON_VAR_1).
bool ReadEnvironmentParameters();

bool ReadYesNoParameter(int& setting, const ParameterRecord& record);
bool ReadTextParameter(const ParameterRecord& record);
bool ReadChoiceParameter(const ParameterRecord& record);

} // namespace zop
