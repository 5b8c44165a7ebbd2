#pragma once

#include <QString>

#include <zip.h>

// The libzip functions the EPUB reader calls, looked up in the library the
// first time a book is read. Nothing else needs libzip, and loading it with
// every program (and libcrypto and libbz2 with it) cost each short
// tamvex-cli process, a search among them, a large part of its start.
struct ZipFunctions {
    decltype(&zip_error_init) errorInit;
    decltype(&zip_error_fini) errorFini;
    decltype(&zip_source_buffer_create) sourceBufferCreate;
    decltype(&zip_source_free) sourceFree;
    decltype(&zip_open_from_source) openFromSource;
    decltype(&zip_discard) discard;
    decltype(&zip_stat_init) statInit;
    decltype(&zip_stat) stat;
    decltype(&zip_fopen) fopen;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_strerror) strerror;
    decltype(&zip_file_strerror) fileStrerror;

    // The functions, loaded once for the process (the library stays loaded
    // to its end; any thread may ask). Nothing when the library or one of
    // the functions cannot be found: reason then holds the loader's words.
    static const ZipFunctions *get(QString &reason);
};
