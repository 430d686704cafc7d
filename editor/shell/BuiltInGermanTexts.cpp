// zopEdit's German texts, compiled in: the same lines as Languages/LangDEU-ZOPEDIT.txt.
#include "editor/shell/LanguageTexts.h"

namespace zop {

const std::string_view kBuiltInGermanTexts = R"(S33040	The current display settings will not allow this application to display itself properly.\n\nPlease change the display color setting to ‘Highest (32 bit)’ and run this application again.
S33041	vom
S33076	Fenster CFrameWnd kann nicht erstellt werden.
)";

} // namespace zop
