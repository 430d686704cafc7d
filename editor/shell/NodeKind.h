// The kinds of project nodes, numbered as the project file and the editor groups know them.
#pragma once

namespace zop {

enum class NodeKind : int {
  Project = 14,
  Main = 15,
  Script = 16,
  Pattern = 17,
  Input = 18,
  Type = 19,
  Output = 20,
  RobotConfiguration = 21,
  Docu = 22,
  None = 27,             // no kind: an untracked frame, a header with no kind pressed
  BothEditorGroups = 31, // an argument of the editor-group calls only
  Other = 32,
};

} // namespace zop
