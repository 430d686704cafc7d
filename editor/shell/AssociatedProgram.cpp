#include "editor/shell/AssociatedProgram.h"

#include "platform/Utf8.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using Fields = std::map<std::string, std::string>;

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The folders of the XDG base directories, most important first, and the desktop names.
struct XdgFolders {
  std::vector<std::string> config;
  std::vector<std::string> data;
  std::vector<std::string> desktops; // lower case
};

XdgFolders ReadXdgFolders() {
  XdgFolders folders;
  const std::string home = EnvironmentOr("HOME", "");
  const std::string configHome = EnvironmentOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
  const std::string dataHome = EnvironmentOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
  if (!configHome.empty())
    folders.config.push_back(configHome);
  for (const std::string& folder : SplitList(EnvironmentOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
    folders.config.push_back(folder);
  if (!dataHome.empty())
    folders.data.push_back(dataHome);
  for (const std::string& folder : SplitList(EnvironmentOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
    folders.data.push_back(folder);
  for (std::string desktop : SplitList(EnvironmentOr("XDG_CURRENT_DESKTOP", ""), ':')) {
    std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    folders.desktops.push_back(desktop);
  }
  return folders;
}

// The mimeapps.list files in the order they count.
std::vector<std::string> MimeAppsFiles(const XdgFolders& folders) {
  std::vector<std::string> files;
  auto addFrom = [&](const std::string& folder) {
    for (const std::string& desktop : folders.desktops)
      files.push_back(folder + "/" + desktop + "-mimeapps.list");
    files.push_back(folder + "/mimeapps.list");
  };
  for (const std::string& folder : folders.config)
    addFrom(folder);
  for (const std::string& folder : folders.data)
    addFrom(folder + "/applications");
  return files;
}

// The keys of one section of a key file with their values.
Fields ReadSection(const std::string& path, const std::string& section) {
  Fields entries;
  std::ifstream in(path);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#')
      continue;
    if (line[0] == '[') {
      inSection = line == "[" + section + "]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inSection && equals != std::string::npos)
      entries.emplace(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
  }
  return entries;
}

// A key file's general escapes: \s, \n, \t, \r and \\.
std::string Unescaped(const std::string& value) {
  std::string plain;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      plain += value[i];
      continue;
    }
    const char next = value[++i];
    plain += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return plain;
}

// The program of an Exec line: its first word, which may be quoted.
std::string ExecProgram(const std::string& exec) {
  const std::string command = Unescaped(Trimmed(exec));
  if (command.empty() || command[0] != '"')
    return command.substr(0, command.find_first_of(" \t"));
  std::string program;
  for (std::size_t i = 1; i < command.size(); ++i) {
    if (command[i] == '"')
      return program;
    if (command[i] == '\\' && i + 1 < command.size())
      ++i;
    program += command[i];
  }
  return {}; // no closing quote
}

bool IsExecutableFile(const std::string& path) {
  struct stat facts;
  return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The absolute path of a program, searched in PATH when it has no '/'; "" when none.
std::string ResolveProgram(const std::string& program) {
  if (program.find('/') != std::string::npos)
    return program[0] == '/' && IsExecutableFile(program) ? program : std::string();
  for (const std::string& folder : SplitList(EnvironmentOr("PATH", "/usr/local/bin:/usr/bin:/bin"), ':')) {
    const std::string candidate = folder + "/" + program;
    if (folder[0] == '/' && IsExecutableFile(candidate))
      return candidate;
  }
  return {};
}

// The program of an installed, visible application; "" when there is none.
std::string ProgramOfApplication(const XdgFolders& folders, const std::string& desktopId) {
  if (desktopId.find('/') != std::string::npos)
    return {};
  for (const std::string& folder : folders.data) {
    const std::string entry = folder + "/applications/" + desktopId;
    if (::access(entry.c_str(), R_OK) != 0)
      continue;
    // The first entry found is the application, whatever it holds.
    const Fields fields = ReadSection(entry, "Desktop Entry");
    const auto hidden = fields.find("Hidden");
    const auto exec = fields.find("Exec");
    if ((hidden != fields.end() && hidden->second == "true") || exec == fields.end())
      return {};
    return ResolveProgram(ExecProgram(exec->second));
  }
  return {};
}

// The first application of the lists for one of the types that gives a program.
std::string FirstProgram(const XdgFolders& folders, const std::vector<std::string>& files,
                         const std::string& section, const std::vector<std::string>& types) {
  for (const std::string& file : files) {
    const Fields lists = ReadSection(file, section);
    for (const std::string& type : types) {
      const auto found = lists.find(type);
      if (found == lists.end())
        continue;
      for (const std::string& desktopId : SplitList(found->second, ';'))
        if (std::string program = ProgramOfApplication(folders, desktopId); !program.empty())
          return program;
    }
  }
  return {};
}

} // namespace

std::u16string GetAssociatedProgram(const std::u16string& extension) {
  std::u16string name = extension;
  if (!name.empty() && name[0] == u'.')
    name.erase(0, 1);
  if (name.empty() || name.find_first_of(u"/\\") != std::u16string::npos)
    return {};
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + QString::fromStdU16String(name),
                                      QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault())
    return {};
  std::vector<std::string> types = {type.name().toStdString()};
  for (const QString& alias : type.aliases())
    types.push_back(alias.toStdString());

  const XdgFolders folders = ReadXdgFolders();
  const std::vector<std::string> mimeApps = MimeAppsFiles(folders);
  std::string program = FirstProgram(folders, mimeApps, "Default Applications", types);
  if (program.empty())
    program = FirstProgram(folders, mimeApps, "Added Associations", types);
  if (program.empty()) {
    std::vector<std::string> caches;
    for (const std::string& folder : folders.data)
      caches.push_back(folder + "/applications/mimeinfo.cache");
    program = FirstProgram(folders, caches, "MIME Cache", types);
  }
  return Utf8ToUtf16(program);
}

} // namespace zop
