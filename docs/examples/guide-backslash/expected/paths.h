#define INSTALL_DIR "C:\Program Files\Demo\"
#define SEPARATOR '\'
