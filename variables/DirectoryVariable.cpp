#include "variables/DirectoryVariable.h"

#include "foundation/FileFacts.h"
#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "platform/libraries/ZipArchive.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "variables/VariableOwner.h"

namespace zop {
namespace {

const std::u16string kKindName = u"ZOP:DIRECTORY";

struct Piece {
  bool relative = false;
  std::u16string path;
};

// The name cut at every ':' into its non-empty parts; none when it begins with ':'.
std::vector<std::u16string> SplitName(const std::u16string& name) {
  std::vector<std::u16string> parts;
  if (!name.empty() && name[0] == u':')
    return parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find(u':', start);
    if (end == std::u16string::npos)
      end = name.size();
    if (end > start)
      parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

} // namespace

CVariableZOPDirectory::CVariableZOPDirectory(std::u16string name, std::u16string mainScriptFolder)
    : CVariable(VariableKind::Directory, std::move(name)), mainScriptFolder_(std::move(mainScriptFolder)) {}

void CVariableZOPDirectory::CreateValue() {
  path_ = std::make_shared<std::u16string>();
  entries_ = std::make_shared<std::vector<std::u16string>>();
  if (!mainScriptFolder_.empty())
    entries_->push_back(mainScriptFolder_);
  archive_ = std::make_shared<bool>(false);
}

void CVariableZOPDirectory::SetDefaultFolder(std::u16string folder) {
  mainScriptFolder_ = std::move(folder);
  // A directory that has neither path nor entries yet stands for the new folder.
  if (!path_ || !entries_)
    CreateValue();
  else if (path_->empty() && entries_->empty() && !mainScriptFolder_.empty())
    entries_->push_back(mainScriptFolder_);
}

void CVariableZOPDirectory::DeleteValue() {
  path_.reset();
  entries_.reset();
  archive_.reset();
}

void CVariableZOPDirectory::ClearValue() {
  if (path_)
    path_->clear();
  if (entries_)
    entries_->clear();
  if (archive_)
    *archive_ = false;
}

void CVariableZOPDirectory::SetValue(const std::u16string& text) { shown_ = text; }

const std::u16string& CVariableZOPDirectory::GetValue() const {
  shown_.clear();
  if (entries_)
    for (std::size_t i = 0; i < entries_->size(); ++i)
      shown_ += (i > 0 ? u";" : u"") + (*entries_)[i];
  return shown_;
}

const std::u16string& CVariableZOPDirectory::GetFolderPath() const {
  static const std::u16string kNone;
  return path_ ? *path_ : kNone;
}

void CVariableZOPDirectory::SetFolderPath(const std::u16string& path) {
  if (!path_)
    path_ = std::make_shared<std::u16string>(path);
  else
    *path_ = path;
}

const std::vector<std::u16string>& CVariableZOPDirectory::GetEntries() const {
  static const std::vector<std::u16string> kNone;
  return entries_ ? *entries_ : kNone;
}

bool CVariableZOPDirectory::AssignFrom(CVariable& other, LoopStack*) {
  auto* directory = dynamic_cast<CVariableZOPDirectory*>(&other);
  if (!directory) {
    SetFolderPath(other.GetValue());
    return true;
  }
  if (directory == this)
    return true;
  if (!path_ || !entries_ || !archive_)
    CreateValue();
  // Copies first: the other may share this one's storage.
  std::u16string path = directory->GetFolderPath();
  std::vector<std::u16string> entries = directory->GetEntries();
  *path_ = std::move(path);
  const bool archive = directory->IsArchive();
  *entries_ = std::move(entries);
  *archive_ = archive;
  return true;
}

void CVariableZOPDirectory::ShareValueOf(CVariable& other) {
  if (auto* directory = dynamic_cast<CVariableZOPDirectory*>(&other)) {
    path_ = directory->path_;
    entries_ = directory->entries_;
    archive_ = directory->archive_;
  }
}

bool CVariableZOPDirectory::ResolveFolders(const ParentLookup& parentEntries) {
  if (!path_ || !entries_ || !archive_)
    CreateValue();
  const std::vector<std::u16string> parts = SplitName(GetName());
  std::vector<Piece> pieces;
  std::vector<std::u16string> texts;
  SplitBySemicolon(texts, *path_);
  // No path stands for the main script's folder as it is, like an empty piece.
  if (path_->empty())
    texts.emplace_back();
  for (std::u16string& text : texts) {
    Trim(text);
    if (text.empty()) {
      pieces.push_back({false, mainScriptFolder_});
      continue;
    }
    text = ReplaceAll(ReplaceAll(std::move(text), u"\\", u"/"), u"//", u"/");
    Piece piece{IsRelativePath(text), {}};
    if (piece.relative)
      piece.path = std::move(text);
    else if (!GetReportedFullPath(text, piece.path))
      return false;
    pieces.push_back(std::move(piece));
  }

  std::vector<std::u16string> entries;
  auto append = [&entries](const std::u16string& folder, const std::u16string& piece) {
    std::u16string full;
    if (!GetReportedFullPath(folder + (folder.empty() || folder.back() == u'/' ? u"" : u"/") + piece, full))
      return false;
    entries.push_back(std::move(full));
    return true;
  };
  if (parts.size() == 1) {
    for (const Piece& piece : pieces) {
      if (!piece.relative)
        entries.push_back(piece.path);
      else if (!append(mainScriptFolder_, piece.path))
        return false;
    }
    *entries_ = std::move(entries);
    return true;
  }

  std::u16string parentName;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    parentName += (i > 0 ? u":" : u"") + parts[i];
  const std::vector<std::u16string>* parent = parentName.empty() ? nullptr : parentEntries(parentName);
  if (!parent)
    return false;
  // A copy: a parent that shares this one's entries would change under the loop.
  const std::vector<std::u16string> parentFolders = *parent;
  for (const Piece& piece : pieces) {
    if (!piece.relative) {
      entries.push_back(piece.path);
      continue;
    }
    for (const std::u16string& folder : parentFolders)
      if (!append(folder, piece.path))
        return false;
  }
  *entries_ = std::move(entries);
  return !entries_->empty();
}

bool CVariableZOPDirectory::Prepare(CVariableOwner& user) {
  auto lookup = [&user](const std::u16string& parentName) -> const std::vector<std::u16string>* {
    const auto* parent = dynamic_cast<const CVariableZOPDirectory*>(user.FindUsableVariable(parentName, kKindName));
    return parent ? &parent->GetEntries() : nullptr;
  };
  if (!ResolveFolders(lookup))
    return false;
  *archive_ = false;
  if (entries_->empty())
    return true;
  const std::u16string& first = entries_->front();
  bool isFolder = false;
  if (!PathExists(first, isFolder) || isFolder)
    return true;
  *archive_ = ZipArchive::IsArchive(first);
  if (*archive_)
    return true;
  MessageLocation location = user.GetSourceLocation();
  location.folderPath = ToForwardSlashPath(first);
  CMessage(msg::ERR_EXEC_SCRIPT_FILE_5, location).Report();
  return true;
}

} // namespace zop
