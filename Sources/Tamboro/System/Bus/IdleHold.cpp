#include "Tamboro/System/Bus/IdleHold.hpp"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include "Tamboro/System/Bus/GLibHandles.hpp"

namespace plumi {

std::unique_ptr<IdleHold> IdleHold::hold(const std::string& why, const std::string& busAddress) {
    BusConnection bus = connectSystemBus(busAddress);
    if (!bus) return nullptr;
    GUnixFDList* rawList = nullptr;
    GError* rawError = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
        g_variant_new("(ssss)", "idle", "Tamboro", why.c_str(), "block"), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &rawList, nullptr, &rawError);
    ErrorPtr error(rawError);
    VariantPtr answer(reply);
    std::unique_ptr<GUnixFDList, GObjectUnref> list(rawList);
    if (!answer || !list) return nullptr;
    gint32 index = -1;
    g_variant_get(answer.get(), "(h)", &index);
    // Take the handles out of the list: a copy left in the reply message would
    // keep the inhibitor alive after we let go.
    gint count = 0;
    gint* fds = g_unix_fd_list_steal_fds(list.get(), &count);
    int fd = -1;
    for (gint i = 0; i < count; ++i) {
        if (i == index) {
            fd = fds[i];
        } else {
            close(fds[i]);
        }
    }
    g_free(fds);
    if (fd < 0) return nullptr;
    return std::unique_ptr<IdleHold>(new IdleHold(fd));
}

IdleHold::~IdleHold() {
    if (fd_ >= 0) close(fd_);  // closing the handle releases the inhibitor
}

}  // namespace plumi
