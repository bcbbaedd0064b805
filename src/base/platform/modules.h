// The program's modules: the parts that need a large library of their own (joining PDF files, writing ZIP
// archives, GOST signatures), each kept in a shared library in the program's folder
// ("libzelentar_<name>.so") and loaded when first used. The libraries they need (the PDF library with
// its TLS and number libraries, libzip, libcrypto) then come into memory only when the user does that
// work, not with every start. A module stays loaded until the program ends.
//
// A module's functions are declared once, `extern "C"`, in its header; the caller takes one with
// ZELENTAR_MODULE_FUNCTION(module, Function, &error), which checks its type against that declaration.
#pragma once

#include <QString>

namespace platform {

// The file of a module in the program's folder.
QString ModuleFile(const char* module);

// The address of `symbol` in the module, loading it on first use; null, with the reason for the user in
// `error` (a clause, for the caller's sentence), when the module is missing, cannot be loaded or lacks the
// function.
void* ModuleSymbol(const char* module, const char* symbol, QString* error);

template <class F> F* ModuleFunction(const char* module, const char* symbol, QString* error) {
    return reinterpret_cast<F*>(ModuleSymbol(module, symbol, error));
}

} // namespace platform

#define ZELENTAR_MODULE_FUNCTION(module, function, error)                                                              \
    ::platform::ModuleFunction<decltype(function)>(module, #function, error)
