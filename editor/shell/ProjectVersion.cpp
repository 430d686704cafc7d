#include "editor/shell/ProjectVersion.h"

#include "foundation/VersionCheck.h"

namespace zop {

std::string GetProductRegistryKey() { return std::string("Software\\Vendrel\\ZOP") + "-20" + "19"; }

bool CheckProjectVersion(const std::u16string& version) { return CompareVersions(version, u"3.0.0"); }

} // namespace zop
