#pragma once
// A shared library opened while the program runs instead of linked: an engine library that only
// some runs need (a window's, sound's, a request's) is then never mapped by a run that does not
// need it, nor is anything it brings. Desktop only; the browser build links everything in.
//
// A library stays open for the rest of the process once opened: the libraries opened this way
// start threads and exit handlers that must find their code until the very end.

#include <string>

namespace Engine {

class DynamicLibrary {
public:
    // Opens `soname` (as "libSDL2-2.0.so.0"); throws std::runtime_error naming it, and saying
    // why, when it cannot be loaded.
    explicit DynamicLibrary(std::string soname);

    // Points `function` at the library's function `name`; throws std::runtime_error naming the
    // library and the function when it lacks it.
    template <typename Function>
    void Bind(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(Symbol(name));
    }

    const std::string& Name() const { return soname; }

private:
    void* Symbol(const char* name) const;

    std::string soname;
    void* handle = nullptr;
};

}  // namespace Engine
