#include "national_number_parser.h"
#include "phone_parser_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// kelvarin-lookup starts in two thirds of the time without libphonenumber and
// the libraries it brings (protobuf, abseil), and most numbers, even with
// --lenient, never need it: it is loaded from a module beside the program the
// first time a number does. glibc offers no lazy loading of a whole library.
namespace kelvarin {
namespace {

// Where the module is, from the program's own folder: the same in the build
// tree as where it is installed.
std::filesystem::path ModulePath()
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    return program.parent_path() / KELVARIN_PHONE_PARSER_FROM_PROGRAM;
}

const cli::PhoneParserModule& LoadModule()
{
    const std::string path = ModulePath().lexically_normal().string();
    // Kept loaded until the program ends, as libphonenumber's own state is.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("cannot read written numbers: ") + ::dlerror());
    const void* entry = ::dlsym(module, cli::kPhoneParserSymbol);
    if (!entry)
        throw std::runtime_error(std::string("cannot read written numbers: ") + ::dlerror());
    return *static_cast<const cli::PhoneParserModule*>(entry);
}

}  // namespace

ParsedNationalNumber ParseNationalNumber(std::string_view text)
{
    // Loaded once however many threads ask; a failed load is tried again.
    static const cli::PhoneParserModule& module = LoadModule();
    return module.parse(text);
}

}  // namespace kelvarin
