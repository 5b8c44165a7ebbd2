#include "zipfunctions.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    ZipFunctions functions{};
    QString reason;
    bool ok = false;
};

// The dynamic loader's last error, in the locale's encoding as it writes it.
QString loaderError()
{
    const char *error = ::dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}

template <typename Function>
bool find(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // The name of the library the program was built against (its soname),
    // so that an incompatible libzip of another major version is never used.
    void *library = ::dlopen(TAMVEX_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.reason = loaderError();
        return loaded;
    }
    ZipFunctions &f = loaded.functions;
    loaded.ok = find(library, "zip_error_init", f.errorInit) && find(library, "zip_error_fini", f.errorFini)
                && find(library, "zip_source_buffer_create", f.sourceBufferCreate)
                && find(library, "zip_source_free", f.sourceFree)
                && find(library, "zip_open_from_source", f.openFromSource) && find(library, "zip_discard", f.discard)
                && find(library, "zip_stat_init", f.statInit) && find(library, "zip_stat", f.stat)
                && find(library, "zip_fopen", f.fopen) && find(library, "zip_fread", f.fread)
                && find(library, "zip_fclose", f.fclose) && find(library, "zip_strerror", f.strerror)
                && find(library, "zip_file_strerror", f.fileStrerror);
    if (!loaded.ok)
        loaded.reason = loaderError();
    return loaded;
}
}

const ZipFunctions *ZipFunctions::get(QString &reason)
{
    static const Loaded loaded = load();
    if (!loaded.ok) {
        reason = loaded.reason;
        return nullptr;
    }
    return &loaded.functions;
}
