// A new project as the user names it: the file chosen in the dialog, cut into the parts a
// project-making run of zopGen gets, and the place where that run puts the project.
#pragma once

#include "editor/shell/GeneratorCommandLine.h"

#include <string>

namespace zop {

struct NewProjectPath {
  std::u16string projectFile; // drive + folder + name + ".zopEdit"
  std::u16string mainScript;  // drive + folder + name + ".zop"
  std::u16string drive;       // "C:" or ""
  std::u16string folder;      // '/' form, with its leading and trailing '/'
  std::u16string name;        // without extension
  std::u16string extension;   // as chosen, with its dot
  bool operator==(const NewProjectPath&) const = default;
};

// The parts of the path chosen in the new-project dialog.
NewProjectPath SplitNewProjectPath(const std::u16string& chosen);

struct NewProjectPlace {
  std::u16string projectFile; // the project file the run makes
  std::u16string folder;      // its folder, ending in '/'
  bool operator==(const NewProjectPlace&) const = default;
};

// The empty project (run kind 2, or a template script named "_0") is made in the chosen
// folder; any other template makes a folder named like the project below it.
NewProjectPlace PlaceOfNewProject(const NewProjectPath& path, RunKind runKind, const std::u16string& templateScript);

} // namespace zop
