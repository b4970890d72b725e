/*
 * Opens a shared library by its soname and resolves its functions, throwing when either step
 * fails.
 */
#include <dlfcn.h>

#include <stdexcept>

#include "platform/core/DynamicLibrary.h"

namespace Engine {

DynamicLibrary::DynamicLibrary(std::string soname) : soname(std::move(soname)) {
    // RTLD_NOW resolves undefined functions at once, so a gap fails here, not at a later call.
    handle = dlopen(this->soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(this->soname + " could not be loaded: " + dlerror());
}

void* DynamicLibrary::Symbol(const char* name) const {
    void* symbol = dlsym(handle, name);
    if (!symbol) throw std::runtime_error(soname + " lacks " + name);
    return symbol;
}

}  // namespace Engine
