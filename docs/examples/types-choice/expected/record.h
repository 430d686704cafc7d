struct Record {
    int id;
    const char* name; /* default: unnamed */
    const char* nickname; /* may be NULL */
    bool active; /* default: true */
};
