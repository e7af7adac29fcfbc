#include "Platform/Shell/SwayPlacement.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "Platform/Shell/SwayIpc.hpp"

namespace plumi::platform {

namespace {

using nlohmann::json;

bool holdsCentre(const json& rect, const Rect& area) {
    if (!rect.is_object()) return false;
    const double cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    const double x = rect.value("x", 0.0), y = rect.value("y", 0.0);
    const double w = rect.value("width", 0.0), h = rect.value("height", 0.0);
    return cx >= x && cx < x + w && cy >= y && cy < y + h;
}

// The node holding the X11 window, at any depth, and the output above it.
const json* findWindow(const json& node, unsigned long xid, const json* output, const json** outputOf) {
    if (node.value("type", "") == "output") output = &node;
    const auto window = node.find("window");  // null where the node holds no X11 window
    if (window != node.end() && window->is_number_unsigned() && window->get<unsigned long>() == xid) {
        *outputOf = output;
        return &node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto list = node.find(children);
        if (list == node.end() || !list->is_array()) continue;
        for (const json& child : *list)
            if (const json* found = findWindow(child, xid, output, outputOf)) return found;
    }
    return nullptr;
}

}  // namespace

bool swayRuns() { return swaySocket().has_value(); }

std::string swayOutputAt(const std::string& outputsReply, const Rect& area) {
    const json outputs = json::parse(outputsReply, nullptr, false);
    if (!outputs.is_array()) return "";
    for (const json& output : outputs) {
        if (!output.is_object() || !output.value("active", true)) continue;
        if (holdsCentre(output.value("rect", json()), area)) return output.value("name", "");
    }
    return "";
}

std::optional<bool> swayShowsFullScreen(const std::string& treeReply, unsigned long xid, const std::string& output) {
    const json tree = json::parse(treeReply, nullptr, false);
    if (!tree.is_object()) return std::nullopt;
    const json* outputNode = nullptr;
    const json* node = findWindow(tree, xid, nullptr, &outputNode);
    if (node == nullptr || outputNode == nullptr) return false;
    return node->value("visible", false) && node->value("fullscreen_mode", 0) == 1 &&
           outputNode->value("name", "") == output && node->value("rect", json()) == outputNode->value("rect", json());
}

namespace {

// How many outputs sway shows windows on.
int activeOutputs(const std::string& outputsReply) {
    const json outputs = json::parse(outputsReply, nullptr, false);
    if (!outputs.is_array()) return 0;
    return static_cast<int>(std::count_if(outputs.begin(), outputs.end(), [](const json& output) {
        return output.is_object() && output.value("active", true);
    }));
}

// The criteria that pick one X11 window.
std::string windowCriteria(unsigned long xid) { return "[id=" + std::to_string(xid) + "]"; }

// A question in two steps (the outputs, then a second message); the first
// step's token is held until the second's replaces it.
struct TwoSteps {
    std::shared_ptr<void> pending;
};

// The second step, given the outputs (nothing when sway did not answer), the
// question's steps to hold its own token and the connection to ask on.
using SecondStep = std::function<void(TwoSteps& held, const SwayIpc& ipc, const std::optional<std::string>& outputs)>;

// Asks sway for its outputs and then takes the second step, unless the
// question was let go meanwhile; nothing when no sway listens.
std::shared_ptr<void> afterOutputs(SecondStep then) {
    const std::optional<std::filesystem::path> socket = swaySocket();
    if (!socket) return nullptr;
    auto steps = std::make_shared<TwoSteps>();
    const SwayIpc ipc(*socket);
    std::weak_ptr<TwoSteps> weak = steps;
    steps->pending = ipc.send(SwayIpc::Type::getOutputs, "",
                              [weak, ipc, then = std::move(then)](const std::optional<std::string>& outputs) {
                                  auto held = weak.lock();
                                  if (!held) return;
                                  then(*held, ipc, outputs);
                              });
    return steps;
}

}  // namespace

std::shared_ptr<void> placeOnSway(unsigned long xid, const Rect& area, unsigned long focus,
                                  std::function<void(bool)> placed) {
    return afterOutputs([xid, area, focus, placed = std::move(placed)](TwoSteps& held, const SwayIpc& ipc,
                                                                       const std::optional<std::string>& outputs) {
        const std::string output = outputs ? swayOutputAt(*outputs, area) : "";
        if (output.empty()) return placed(false);
        // With one output there is nowhere else for the window to land: its
        // own full-screen request puts it there, with the focus, and sway
        // asked to take it out of full screen and back again while that
        // request is on its way can leave it floating beside.
        if (activeOutputs(*outputs) == 1) return placed(true);
        // Out of full screen first: sway moves a full-screen window
        // between outputs only as an ordinary one, and full screen on the
        // new output takes that state from any other window there.
        const std::string own = windowCriteria(xid);
        std::string commands = own + " fullscreen disable; " + own + " move container to output \"" + output + "\"; " +
                               own + " fullscreen enable";
        if (focus != 0) commands += "; " + windowCriteria(focus) + " focus";
        held.pending = ipc.send(SwayIpc::Type::runCommand, commands, [placed](const std::optional<std::string>& reply) {
            const json results = json::parse(reply.value_or(""), nullptr, false);
            bool all = results.is_array() && !results.empty();
            if (all)
                for (const json& result : results) all = all && result.is_object() && result.value("success", false);
            placed(all);
        });
    });
}

std::shared_ptr<void> seenOnSwayLater(unsigned long xid, const Rect& area,
                                      std::function<void(std::optional<bool>)> seen) {
    return afterOutputs([xid, area, seen = std::move(seen)](TwoSteps& held, const SwayIpc& ipc,
                                                            const std::optional<std::string>& outputs) {
        const std::string output = outputs ? swayOutputAt(*outputs, area) : "";
        if (!outputs) return seen(std::nullopt);
        if (output.empty()) return seen(false);
        held.pending = ipc.send(SwayIpc::Type::getTree, "",
                                [seen, xid, output](const std::optional<std::string>& tree) {
                                    seen(tree ? swayShowsFullScreen(*tree, xid, output) : std::nullopt);
                                });
    });
}

}  // namespace plumi::platform
