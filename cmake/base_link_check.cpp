// Linked with every object of the base library and nothing of the gui library: it links only when no
// base code needs a window, a control or a widget. Run, it fails when a widget library was loaded.
#include <QByteArray>
#include <cstdio>
#include <link.h>

namespace {

int FindWidgets(dl_phdr_info* info, size_t, void* found) {
    const QByteArray name(info->dlpi_name ? info->dlpi_name : "");
    if (name.contains("Qt6Widgets") || name.contains("Qt6PrintSupport")) {
        std::fprintf(stderr, "the base library loads %s\n", name.constData());
        *static_cast<bool*>(found) = true;
    }
    return 0;
}

} // namespace

int main() {
    bool found = false;
    dl_iterate_phdr(FindWidgets, &found);
    if (found) return 1;
    std::puts("the base library loads no widget library");
    return 0;
}
