// zopEdit's German texts, compiled in: the same lines as Languages/LangDEU-ZOPEDIT.txt.
#include "editor/shell/LanguageTexts.h"

namespace zop {

const std::string_view kBuiltInGermanTexts = R"(S33040	The current display settings will not allow this application to display itself properly.\n\nPlease change the display color setting to ‘Highest (32 bit)’ and run this application again.
S33041	vom
S33075	Die Datei %1 kann nicht erstellt werden.
S33076	Fenster CFrameWnd kann nicht erstellt werden.
S33093	Die Datei %1 kann nicht umbenannt werden.
S33094	Die Datei %1 kann nicht gelesen werden.
S33097	Die Datei %1 existiert nicht.
S33098	Die Datei %1 kann nicht geöffnet werden.\nEventuell ist diese Datei von einer anderen Applikation geöffnet und deshalb blockiert.
S35901	Fehler beim Öffner einer Datei: Dieses Verzeichnis existiert nicht! \n %1
S35902	Fehler beim Öffner einer Datei: Diese Datei existiert nicht! \n %1
S35903	Fehler beim Öffner einer Datei: Dateizugriff nicht erlaubt!\n %1
)";

} // namespace zop
