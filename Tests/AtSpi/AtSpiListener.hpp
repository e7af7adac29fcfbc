#pragma once

// What a screen reader is told as it happens: the events' kinds and
// sources, read after they came (a call to the app from inside the
// library's dispatch waits for itself).

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "AtSpi/AtSpiSession.hpp"

namespace atspitest {

struct Heard {
    std::string type;
    int detail = 0;
    Node source;
};

class Listener {
public:
    explicit Listener(std::initializer_list<const char*> types)
        : listener_(atspi_event_listener_new(
              +[](AtspiEvent* event, void* self) {
                  static_cast<Listener*>(self)->heard.push_back(
                      {event->type, event->detail1,
                       Node::adopt(event->source ? ATSPI_ACCESSIBLE(g_object_ref(event->source)) : nullptr)});
                  g_boxed_free(ATSPI_TYPE_EVENT, event);
              },
              this, nullptr)) {
        for (const char* type : types) {
            types_.emplace_back(type);
            atspi_event_listener_register(listener_, type, nullptr);
        }
    }
    ~Listener() {
        for (const std::string& type : types_) atspi_event_listener_deregister(listener_, type.c_str(), nullptr);
        g_object_unref(listener_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The first source, from the `from`th event on, told of `type` with
    // detail 1 (a state that came on) that `matches` accepts.
    std::optional<Node> toldSince(std::size_t from, const std::string& type,
                                  const std::function<bool(const Node&)>& matches) const {
        for (std::size_t k = from; k < heard.size(); ++k) {
            const Heard& h = heard[k];
            if (h.type == type && h.detail == 1 && h.source && matches(h.source)) return h.source;
        }
        return std::nullopt;
    }

    std::vector<Heard> heard;

private:
    AtspiEventListener* listener_;
    std::vector<std::string> types_;
};

}  // namespace atspitest
