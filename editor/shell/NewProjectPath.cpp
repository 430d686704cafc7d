#include "editor/shell/NewProjectPath.h"

#include "editor/shell/PathUtilities.h"

namespace zop {

NewProjectPath SplitNewProjectPath(const std::u16string& chosen) {
  NewProjectPath path;
  path.drive = GetPathComponent(chosen, PathComponent::Drive);
  path.folder = GetPathComponent(chosen, PathComponent::Folder);
  path.name = GetPathComponent(chosen, PathComponent::Name);
  path.extension = GetPathComponent(chosen, PathComponent::Extension);
  const std::u16string base = path.drive + path.folder + path.name;
  path.projectFile = base + u".zopEdit";
  path.mainScript = base + u".zop";
  return path;
}

NewProjectPlace PlaceOfNewProject(const NewProjectPath& path, RunKind runKind, const std::u16string& templateScript) {
  const std::u16string fileName = path.name + u".zopEdit";
  const bool inChosenFolder = runKind == RunKind::NewEmptyProject ||
                              (runKind == RunKind::ProjectTemplate && GetFileTitleOnly(templateScript) == u"_0");
  std::u16string folder = path.drive + path.folder;
  if (!inChosenFolder)
    folder += path.name + u"/";
  return {folder + fileName, folder};
}

} // namespace zop
