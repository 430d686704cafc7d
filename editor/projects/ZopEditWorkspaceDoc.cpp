#include "editor/projects/ZopEditWorkspaceDoc.h"

#include "editor/shell/FileMessages.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/ProjectVersion.h"
#include "editor/shell/XmlDocumentWrapper.h"
#include "editor/shell/ZopEditApp.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"

#include <vector>

namespace zop {
namespace {

bool IsAbsolute(const std::u16string& path) {
  return (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) || IsDriveFormPath(path);
}

// A File of the ROBO group, as its element states it.
struct RobotEntry {
  CWSFileItem item;
  bool markedActive = false;
};

void CollectRobots(const CXmlNodeWrapper& node, const std::u16string& projectFolder, bool inRoboGroup,
                   std::vector<RobotEntry>& robots) {
  const std::u16string name = node.GetName();
  if (name == u"File" && inRoboGroup) {
    RobotEntry robot;
    robot.item.itemType = kFileItemType;
    robot.item.kind = NodeKind::RobotConfiguration;
    robot.item.name = node.GetAttributeValue(u"name");
    robot.item.path = node.GetAttributeValue(u"path");
    std::u16string folder = robot.item.path;
    if (!IsAbsolute(folder) && !ResolveFullPath(folder, projectFolder + robot.item.path))
      folder = robot.item.path;
    robot.item.fullPath = folder + u"/" + robot.item.name;
    robot.markedActive = node.GetAttributeValue(u"active") == u"yes";
    robots.push_back(std::move(robot));
  }
  const bool roboGroup = name == u"Folder" ? node.GetAttributeValue(u"name") == u"ROBO" : inRoboGroup;
  for (int i = 0; i < node.GetChildCount(); ++i)
    CollectRobots(node.GetChild(i), projectFolder, roboGroup, robots);
}

} // namespace

bool CzopEditWorkspaceDoc::OnOpenDocument(const std::u16string& path) {
  std::u16string fullPath;
  if (!ResolveFullPath(fullPath, path))
    fullPath = path;
  if (ReportFileOpenProblem(fullPath, app_.FileMessages()))
    return false;
  std::u16string text;
  int status = 0;
  CTextFileRead reader(fullPath);
  CXmlDocumentWrapper xml;
  const bool read = reader.ReadAll(text, status, app_.TextFileReporter());
  const CXmlNodeWrapper root = read && xml.LoadXml(text) ? xml.GetRootNode() : CXmlNodeWrapper();
  if (root.GetName() != u"zopEdit" || !CheckProjectVersion(root.GetAttributeValue(u"version"))) {
    ShowFileMessage(app_.FileMessages(), kTextNoValidProjectFile, fullPath);
    return false;
  }

  path_ = fullPath;
  folder_ = GetPathComponent(fullPath, PathComponent::Drive) + GetPathComponent(fullPath, PathComponent::Folder);
  title_ = GetPathComponent(fullPath, PathComponent::NameAndExtension);
  text_ = std::move(text);
  encoding_ = reader.GetEncoding();
  byteOrderMark_ = reader.HasByteOrderMark();
  std::vector<RobotEntry> robots;
  CollectRobots(root, folder_, false, robots);
  activeRobot_.reset();
  for (const RobotEntry& robot : robots)
    if (robot.markedActive) {
      activeRobot_ = robot.item;
      break;
    }
  if (!activeRobot_ && !robots.empty())
    activeRobot_ = robots.back().item;

  app_.AddToRecentFileList(path_);
  app_.WriteLastProjectPath(path_);
  return true;
}

bool CzopEditWorkspaceDoc::OnSaveDocument(const std::u16string& path) {
  if (path.empty())
    return false;
  CTextFileWrite writer(encoding_, byteOrderMark_, path);
  bool switchedToUtf8 = false;
  if (!writer.WriteAll(text_, switchedToUtf8, app_.TextFileReporter()))
    return false;
  modified_ = false;
  return true;
}

void CzopEditWorkspaceDoc::OnCloseDocument() {
  if (CPaneGeneration* pane = app_.GenerationPane())
    pane->EndGeneration();
}

} // namespace zop
