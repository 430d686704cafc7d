#include "editor/shell/AppProfile.h"

#include "editor/shell/ProjectVersion.h"
#include "platform/Utf8.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cstdlib>

namespace zop {
namespace {

QString ToQt(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQt(const QString& text) { return text.toStdU16String(); }

// Sections nest with '\' in the framework's names and with '/' in QSettings.
QString SectionName(const std::u16string& section) {
  QString name = ToQt(section);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return name;
}

QString Key(const std::u16string& section, const std::u16string& entry) {
  return SectionName(section) + QLatin1Char('/') + ToQt(entry);
}

} // namespace

CAppProfile::CAppProfile(const std::u16string& filePath)
    : filePath_(filePath), settings_(std::make_unique<QSettings>(ToQt(filePath), QSettings::IniFormat)) {}

CAppProfile::~CAppProfile() = default;

bool CAppProfile::Sync() const {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

std::u16string CAppProfile::GetProfileString(const std::u16string& section, const std::u16string& entry,
                                             const std::u16string& defaultValue) const {
  Sync();
  const QString key = Key(section, entry);
  if (!settings_->contains(key))
    return defaultValue;
  const QVariant value = settings_->value(key);
  // An unquoted text with commas, written by hand, reads as a list.
  if (value.typeId() == QMetaType::QStringList)
    return FromQt(value.toStringList().join(QLatin1String(", ")));
  return FromQt(value.toString());
}

int CAppProfile::GetProfileInt(const std::u16string& section, const std::u16string& entry,
                               int defaultValue) const {
  Sync();
  const QString key = Key(section, entry);
  if (!settings_->contains(key))
    return defaultValue;
  bool ok = false;
  const int value = settings_->value(key).toString().trimmed().toInt(&ok);
  return ok ? value : defaultValue;
}

bool CAppProfile::WriteProfileString(const std::u16string& section, const std::u16string& entry,
                                     const std::u16string& value) {
  settings_->setValue(Key(section, entry), ToQt(value));
  return Sync();
}

bool CAppProfile::WriteProfileInt(const std::u16string& section, const std::u16string& entry, int value) {
  settings_->setValue(Key(section, entry), QString::number(value));
  return Sync();
}

std::optional<std::vector<unsigned char>> CAppProfile::GetProfileBinary(const std::u16string& section,
                                                                    const std::u16string& entry) const {
  Sync();
  const QString key = Key(section, entry);
  if (!settings_->contains(key))
    return std::nullopt;
  const QString hex = settings_->value(key).toString();
  const auto digit = [](QChar c) {
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9' ? u - u'0' : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                             : u >= u'a' && u <= u'f' ? u - u'a' + 10 : -1;
  };
  if (hex.size() % 2 != 0)
    return std::nullopt;
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(hex.size() / 2));
  for (qsizetype i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

bool CAppProfile::WriteProfileBinary(const std::u16string& section, const std::u16string& entry,
                                     const std::vector<unsigned char>& bytes) {
  QString hex;
  hex.reserve(static_cast<qsizetype>(bytes.size() * 2));
  for (unsigned char byte : bytes)
    hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  settings_->setValue(Key(section, entry), hex);
  return Sync();
}

bool CAppProfile::RemoveProfileEntry(const std::u16string& section, const std::u16string& entry) {
  settings_->remove(Key(section, entry));
  return Sync();
}

bool CAppProfile::RemoveProfileSection(const std::u16string& section) {
  settings_->remove(SectionName(section));
  return Sync();
}

bool CAppProfile::HasSection(const std::u16string& section) const {
  Sync();
  settings_->beginGroup(SectionName(section));
  const bool found = !settings_->childKeys().isEmpty() || !settings_->childGroups().isEmpty();
  settings_->endGroup();
  return found;
}

bool CAppProfile::HasEntry(const std::u16string& section, const std::u16string& entry) const {
  Sync();
  return settings_->contains(Key(section, entry));
}

bool CAppProfile::IsWritable() const { return settings_->isWritable(); }

std::u16string ProfilePathFor(const std::u16string& configFolder, const std::u16string& productKey,
                              const std::u16string& profileName) {
  std::u16string key = productKey;
  for (char16_t& c : key)
    if (c == u'\\')
      c = u'/';
  constexpr std::u16string_view kSoftware = u"Software/";
  if (key.compare(0, kSoftware.size(), kSoftware) == 0)
    key.erase(0, kSoftware.size());
  std::u16string path = configFolder;
  if (path.empty() || path.back() != u'/')
    path += u'/';
  return path + key + u'/' + profileName + u".conf";
}

std::u16string UserConfigFolder() {
  // Only an absolute folder counts, as the XDG rules say.
  if (const char* folder = std::getenv("XDG_CONFIG_HOME"); folder && folder[0] == '/')
    return Utf8ToUtf16(folder);
  return FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

std::u16string DefaultProfilePath() {
  return ProfilePathFor(UserConfigFolder(), Utf8ToUtf16(GetProductRegistryKey()), u"zopEdit");
}

} // namespace zop
