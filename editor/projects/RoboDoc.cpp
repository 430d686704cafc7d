#include "editor/projects/RoboDoc.h"

#include "editor/shell/PathUtilities.h"
#include "editor/shell/XmlDocumentWrapper.h"
#include "foundation/CommandLineArguments.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"

namespace zop {
namespace {

struct RobotText {
  std::u16string mainPath;
  std::vector<ROBOCONFIGURATION> configurations;
};

// Elements count by name wherever they stand; an argument belongs to the configuration
// read last. False for an argument before any configuration.
bool ReadNode(const CXmlNodeWrapper& node, RobotText& robot) {
  const std::u16string name = node.GetName();
  if (name == u"main") {
    robot.mainPath = node.GetAttributeValue(u"path");
  } else if (name == u"config") {
    ROBOCONFIGURATION configuration;
    configuration.name = node.GetAttributeValue(u"name");
    configuration.cycleTime = node.GetAttributeValue(u"cycletime");
    for (int i = 0; i < node.GetAttributeCount(); ++i)
      if (node.GetAttributeName(i) == u"active")
        configuration.active = node.GetAttributeValueAt(i);
    robot.configurations.push_back(std::move(configuration));
  } else if (name == u"argument") {
    if (robot.configurations.empty())
      return false;
    robot.configurations.back().arguments.push_back(
        {node.GetAttributeValue(u"name"), node.GetAttributeValue(u"value")});
  }
  for (int i = 0; i < node.GetChildCount(); ++i)
    if (!ReadNode(node.GetChild(i), robot))
      return false;
  return true;
}

} // namespace

bool CRoboDoc::OnOpenDocument(const std::u16string& path) {
  Clear();
  std::u16string text;
  int status = 0;
  CTextFileRead reader(path);
  if (!reader.ReadAll(text, status, nullptr))
    return false;
  CXmlDocumentWrapper xml;
  RobotText robot;
  if (!xml.LoadXml(text) || !ReadNode(xml.GetRootNode(), robot))
    return false;
  path_ = path;
  mainPath_ = std::move(robot.mainPath);
  configurations_ = std::move(robot.configurations);
  return true;
}

void CRoboDoc::Clear() {
  path_.clear();
  mainPath_.clear();
  configurations_.clear();
}

std::optional<ROBOCONFIGURATION> CRoboDoc::GetActiveConfiguration() const {
  for (const ROBOCONFIGURATION& configuration : configurations_)
    if (configuration.active == u"yes")
      return configuration;
  return std::nullopt;
}

std::u16string CRoboDoc::BuildArgumentString(const ROBOCONFIGURATION& configuration,
                                             const std::u16string& folder) const {
  std::u16string text;
  for (const ROBOARGUMENT& argument : configuration.arguments) {
    if (!text.empty())
      text += u' ';
    text += argument.name + u'=' + QuoteWindowsArgument(ReplaceAll(argument.value, u"%CD%", folder));
  }
  return text;
}

std::u16string CRoboDoc::GetMainScriptPath() const {
  std::u16string folder = GetParentFolder(path_);
  NormalizeToSlashes(folder);
  return folder + u"/" + mainPath_;
}

} // namespace zop
