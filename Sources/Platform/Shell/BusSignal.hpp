#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Handles.hpp"

namespace plumi::platform {

// A dotted signal name such as "com.velunor.tamboro.anotherCopyStarted" as
// D-Bus wants it: the interface, the member and an object path made from
// the interface ("/com/velunor/tamboro").
struct BusSignalName {
    std::string interface;
    std::string member;
    std::string objectPath;

    static std::optional<BusSignalName> parse(std::string_view dotted);
};

// D-Bus carries UTF-8 text only; a path in another encoding is mended the
// same way on both sides, so the two still agree.
std::string busText(const std::string& text);

// Broadcasts the signal on the session bus with the text as its first
// argument and, when there are any, the `extra` texts as a list after it;
// waits until it left. False, quietly, when there is no bus or the name is bad.
bool postBusSignal(std::string_view dottedName, const std::string& text, const std::vector<std::string>& extra = {});

// Hears the signal on the session bus whenever its text argument equals
// `text`, on the main loop, with its extra texts (none for a signal of the
// text alone). Without a session bus it never hears anything.
class BusSignalListener {
public:
    BusSignalListener(std::string_view dottedName, const std::string& text,
                      std::function<void(const std::vector<std::string>& extra)> heard);
    // For a listener that needs only to know it was heard.
    BusSignalListener(std::string_view dottedName, const std::string& text, std::function<void()> heard)
        : BusSignalListener(dottedName, text, [heard = std::move(heard)](const std::vector<std::string>&) {
              if (heard) heard();
          }) {}
    ~BusSignalListener();
    BusSignalListener(const BusSignalListener&) = delete;
    BusSignalListener& operator=(const BusSignalListener&) = delete;

    bool listening() const { return subscription_ != 0; }

private:
    static void received(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                         gpointer self);

    std::function<void(const std::vector<std::string>&)> heard_;
    GObjectHandle<GDBusConnection> bus_;
    guint subscription_ = 0;
};

}  // namespace plumi::platform
