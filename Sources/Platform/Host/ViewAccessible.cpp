#include "Platform/Host/ViewAccessible.hpp"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/ViewHost.hpp"

// GObject types, declared the C way: a drawing widget whose accessible
// object lists one child per control and text of the host's last frame.

namespace plumi::platform {
namespace {

// --- One control or text --------------------------------------------------------

struct ElementAccessible {
    AtkObject parent;
    // Owned C++ side, released in finalize.
    AccessibleElement* element;
    GtkWidget* widget;  // weak: cleared when the host goes
};
struct ElementAccessibleClass {
    AtkObjectClass parent;
};

GType elementAccessibleType();
ElementAccessible* asElement(gpointer p) { return reinterpret_cast<ElementAccessible*>(p); }

AtkRole atkRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::button: return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::toggle: return ATK_ROLE_TOGGLE_BUTTON;
        case AccessibleRole::textField: return ATK_ROLE_ENTRY;
        case AccessibleRole::slider: return ATK_ROLE_SLIDER;
        case AccessibleRole::menuItem: return ATK_ROLE_MENU_ITEM;
        case AccessibleRole::text: return ATK_ROLE_LABEL;
        case AccessibleRole::group: return ATK_ROLE_PANEL;
        case AccessibleRole::radioButton: return ATK_ROLE_RADIO_BUTTON;
        case AccessibleRole::comboBox: return ATK_ROLE_COMBO_BOX;
        case AccessibleRole::tab: return ATK_ROLE_PAGE_TAB;
        case AccessibleRole::listItem: return ATK_ROLE_LIST_ITEM;
        case AccessibleRole::menu: return ATK_ROLE_MENU;
        case AccessibleRole::heading: return ATK_ROLE_HEADING;
        case AccessibleRole::progressBar: return ATK_ROLE_PROGRESS_BAR;
        case AccessibleRole::timer: return ATK_ROLE_TIMER;
        // As a read-only text view reads: one text, lines at its line breaks.
        case AccessibleRole::document: return ATK_ROLE_TEXT;
        case AccessibleRole::image: return ATK_ROLE_IMAGE;
        case AccessibleRole::none: break;
    }
    return ATK_ROLE_UNKNOWN;
}

// Keys of the data kept on the toolkit's objects, looked up once: a name
// is found in the toolkit's table of names at each use, and the host asks
// at every frame.
GQuark hostKey() {
    static const GQuark key = g_quark_from_static_string("plumi-view-host");
    return key;
}
GQuark childrenKey() {
    static const GQuark key = g_quark_from_static_string("plumi-children");
    return key;
}

ViewHost* hostOf(GtkWidget* widget) {
    return widget ? static_cast<ViewHost*>(g_object_get_qdata(G_OBJECT(widget), hostKey())) : nullptr;
}

void elementFinalize(GObject* object) {
    delete asElement(object)->element;
    asElement(object)->element = nullptr;
    // The class above the element's own, also for a subclass's instance
    // (whose own parent class would run this again).
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

const gchar* elementName(AtkObject* object) {
    const AccessibleElement* e = asElement(object)->element;
    return e ? e->info.label.c_str() : "";
}

const gchar* elementDescription(AtkObject* object) {
    const AccessibleElement* e = asElement(object)->element;
    return e ? e->info.hint.c_str() : "";
}

AtkStateSet* elementStates(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const ElementAccessible* self = asElement(object);
    const AccessibleElement* e = self->element;
    if (!e || !self->widget) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(self->widget)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (e->enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (e->focusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (e->info.role == AccessibleRole::textField) {
        atk_state_set_add_state(set, ATK_STATE_EDITABLE);
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    }
    if (e->info.role == AccessibleRole::document) {
        atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
        atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
    }
    const bool checked = e->info.checked.value_or(e->info.role == AccessibleRole::toggle &&
                                                  (e->info.value == "on" || e->info.value == "On"));
    if (e->info.checked || e->info.role == AccessibleRole::toggle || e->info.role == AccessibleRole::radioButton)
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
    if (checked) atk_state_set_add_state(set, ATK_STATE_CHECKED);
    if (e->info.selected) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (*e->info.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    if (e->info.expanded) {
        atk_state_set_add_state(set, ATK_STATE_EXPANDABLE);
        if (*e->info.expanded) atk_state_set_add_state(set, ATK_STATE_EXPANDED);
    }
    if (ViewHost* host = hostOf(self->widget); host && !e->id.empty() && host->interaction().focused == e->id)
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    return set;
}

AtkAttributeSet* withAttribute(AtkAttributeSet* set, const char* name, const std::string& value) {
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup(value.c_str());
    return g_slist_append(set, attribute);
}

AtkAttributeSet* elementAttributes(AtkObject* object) {
    const AccessibleElement* e = asElement(object)->element;
    if (!e) return nullptr;
    AtkAttributeSet* set = nullptr;
    if (!e->info.value.empty()) {
        set = withAttribute(set, "value", e->info.value);
        // Screen readers say a number's own words ("40%", "1:05") over the bare number.
        if (e->info.range) set = withAttribute(set, "valuetext", e->info.value);
    }
    // A heading's level, as web pages and GTK's own headings say it.
    if (e->info.headingLevel > 0) set = withAttribute(set, "level", std::to_string(e->info.headingLevel));
    // A value that changes often reads as a polite live region, as a web
    // page's aria-live="polite" does.
    if (e->info.live) {
        set = withAttribute(set, "live", "polite");
        set = withAttribute(set, "container-live", "polite");
        set = withAttribute(set, "container-atomic", "true");
    }
    return set;
}

// The element's rectangle on screen or in its top-level window.
void elementExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
    *x = *y = *width = *height = 0;
    const ElementAccessible* self = asElement(component);
    if (!self->element || !self->widget || !gtk_widget_get_realized(self->widget)) return;
    const Rect f = self->element->frame;
    gint ox = 0, oy = 0;
    if (type == ATK_XY_WINDOW) {
        gtk_widget_translate_coordinates(self->widget, gtk_widget_get_toplevel(self->widget), 0, 0, &ox, &oy);
    } else {
        gdk_window_get_origin(gtk_widget_get_window(self->widget), &ox, &oy);
    }
    *x = ox + static_cast<gint>(f.x);
    *y = oy + static_cast<gint>(f.y);
    *width = static_cast<gint>(f.width);
    *height = static_cast<gint>(f.height);
}

gboolean elementGrabFocus(AtkComponent* component) {
    const ElementAccessible* self = asElement(component);
    ViewHost* host = hostOf(self->widget);
    if (!host || !self->element || !self->element->focusable) return FALSE;
    host->focus(self->element->id);
    return TRUE;
}

void componentInit(gpointer g, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(g);
    iface->get_extents = elementExtents;
    iface->grab_focus = elementGrabFocus;
}

// A value from a screen reader for a control on a scale (a slider): handed
// to the control, held to its bounds. False when it takes none.
bool setValue(const ElementAccessible* self, double value) {
    ViewHost* host = hostOf(self->widget);
    const AccessibleElement* e = self->element;
    if (!host || !e || e->id.empty() || !e->enabled || !e->info.range || !host->lastLayout()) return false;
    const auto control = host->lastLayout()->control(e->id);
    if (!control || !control->actions || !control->actions->onValue) return false;
    const AccessibleRange& r = *e->info.range;
    auto set = control->actions->onValue;
    set(std::clamp(value, std::min(r.minimum, r.maximum), std::max(r.minimum, r.maximum)));
    host->invalidate();
    return true;
}

// A slider steps up and down by its step, as its arrow keys move it.
bool steps(const AccessibleElement* e) { return e && e->info.range && e->info.range->step > 0; }

gint actionCount(AtkAction* action) {
    const AccessibleElement* e = asElement(action)->element;
    if (!e || e->id.empty() || !(e->pressable || e->focusable)) return 0;
    return steps(e) ? 3 : 1;
}

const gchar* actionName(AtkAction* action, gint i) {
    const AccessibleElement* e = asElement(action)->element;
    if (i == 1 && steps(e)) return "increment";
    if (i == 2 && steps(e)) return "decrement";
    if (i != 0) return nullptr;
    if (e && !e->info.actionName.empty()) return e->info.actionName.c_str();
    return e && e->pressable ? "press" : "activate";
}

gboolean doAction(AtkAction* action, gint i) {
    const ElementAccessible* self = asElement(action);
    if ((i == 1 || i == 2) && steps(self->element)) {
        const AccessibleRange& r = *self->element->info.range;
        return setValue(self, r.current + (i == 1 ? r.step : -r.step));
    }
    if (i != 0 || !self->element || !self->widget) return FALSE;
    // Later, from the main loop: the press may close the window that the
    // screen reader's request is still being answered from.
    struct Press {
        GtkWidget* widget;
        std::string id;
    };
    auto* press = new Press{GTK_WIDGET(g_object_ref(self->widget)), self->element->id};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer p) -> gboolean {
            std::unique_ptr<Press> press(static_cast<Press*>(p));
            if (ViewHost* host = hostOf(press->widget)) host->activate(press->id);
            g_object_unref(press->widget);
            return G_SOURCE_REMOVE;
        },
        press, nullptr);
    return TRUE;
}

void actionInit(gpointer g, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(g);
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
    iface->do_action = doAction;
}

// What the element's text reads: a field's or a document's value, a text's
// own words.
std::string wordsOf(const AccessibleElement* e) {
    if (!e) return {};
    return e->info.value.empty() && e->info.role == AccessibleRole::text ? e->info.label : e->info.value;
}

// A field's text, read-only through ATK: typing goes through the keys.
gchar* textOf(AtkText* text, gint start, gint end) {
    const std::string value = wordsOf(asElement(text)->element);
    const glong length = g_utf8_strlen(value.c_str(), -1);
    if (end < 0 || end > length) end = static_cast<gint>(length);
    start = std::clamp<gint>(start, 0, end);
    const char* from = g_utf8_offset_to_pointer(value.c_str(), start);
    const char* to = g_utf8_offset_to_pointer(value.c_str(), end);
    return g_strndup(from, static_cast<gsize>(to - from));
}

gint characterCount(AtkText* text) {
    return static_cast<gint>(g_utf8_strlen(wordsOf(asElement(text)->element).c_str(), -1));
}

gint caretOffset(AtkText*) { return -1; }

gunichar characterAt(AtkText* text, gint offset) {
    if (offset < 0 || offset >= characterCount(text)) return 0;
    const std::string words = wordsOf(asElement(text)->element);
    return g_utf8_get_char(g_utf8_offset_to_pointer(words.c_str(), offset));
}

// The piece of the text around `offset` that a screen reader asks for: a
// character, a word, or a line (lines end at the text's line breaks, which
// a document puts between its paragraphs). Sentences and paragraphs read
// as lines.
gchar* pieceAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    *start = *end = 0;
    const AccessibleElement* e = asElement(text)->element;
    if (!e) return g_strdup("");
    const std::string value = wordsOf(e);
    std::vector<gunichar> chars;
    for (const char* p = value.c_str(); *p; p = g_utf8_next_char(p)) chars.push_back(g_utf8_get_char(p));
    const auto n = static_cast<gint>(chars.size());
    offset = std::clamp<gint>(offset, 0, n);
    gint from = offset, to = offset;
    switch (granularity) {
        case ATK_TEXT_GRANULARITY_CHAR: to = std::min(n, offset + 1); break;
        case ATK_TEXT_GRANULARITY_WORD: {
            const auto space = [&](gint i) { return g_unichar_isspace(chars[static_cast<std::size_t>(i)]); };
            while (from > 0 && !space(from - 1)) --from;
            while (to < n && !space(to)) ++to;
            while (to < n && space(to) && chars[static_cast<std::size_t>(to)] != '\n') ++to;
            break;
        }
        default: {
            // A line takes its break with it, as GTK's text views give it.
            while (from > 0 && chars[static_cast<std::size_t>(from - 1)] != '\n') --from;
            while (to < n && chars[static_cast<std::size_t>(to)] != '\n') ++to;
            if (to < n) ++to;
            break;
        }
    }
    *start = from;
    *end = to;
    return textOf(text, from, to);
}

gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    return pieceAt(text, offset, granularity, start, end);
}

// The older call, which some screen readers still make.
gchar* textAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    AtkTextGranularity granularity = ATK_TEXT_GRANULARITY_LINE;
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) granularity = ATK_TEXT_GRANULARITY_CHAR;
    else if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
        granularity = ATK_TEXT_GRANULARITY_WORD;
    return pieceAt(text, offset, granularity, start, end);
}

void textInit(gpointer g, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(g);
    iface->get_text = textOf;
    iface->get_character_count = characterCount;
    iface->get_caret_offset = caretOffset;
    iface->get_character_at_offset = characterAt;
    iface->get_string_at_offset = stringAt;
    iface->get_text_at_offset = textAt;
}

// Where the element stands among the host's elements (defined below).
gint indexAmongElements(AtkObject* parent, AtkObject* element);

// A screen reader takes an element it cannot find in its parent for one
// that has gone.
gint elementIndex(AtkObject* object) {
    AtkObject* parent = atk_object_get_parent(object);
    return parent && asElement(object)->widget ? indexAmongElements(parent, object) : -1;
}

// The elements it holds (a menu's items), from the host's list (defined below).
gint heldCount(AtkObject* object);
AtkObject* heldChild(AtkObject* object, gint i);

void elementClassInit(gpointer klass, gpointer) {
    G_OBJECT_CLASS(klass)->finalize = elementFinalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = heldCount;
    atk->ref_child = heldChild;
    atk->get_name = elementName;
    atk->get_description = elementDescription;
    atk->ref_state_set = elementStates;
    atk->get_attributes = elementAttributes;
    atk->get_index_in_parent = elementIndex;
}

GType elementAccessibleType() {
    static GType type = [] {
        GType t = g_type_register_static_simple(ATK_TYPE_OBJECT, "PlumiViewElementAccessible",
                                                sizeof(ElementAccessibleClass), elementClassInit,
                                                sizeof(ElementAccessible), nullptr, GTypeFlags(0));
        const GInterfaceInfo component{componentInit, nullptr, nullptr};
        const GInterfaceInfo action{actionInit, nullptr, nullptr};
        const GInterfaceInfo text{textInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
        g_type_add_interface_static(t, ATK_TYPE_ACTION, &action);
        g_type_add_interface_static(t, ATK_TYPE_TEXT, &text);
        return t;
    }();
    return type;
}

// --- An element with a value on a scale -----------------------------------------

// A slider, a countdown or a progress bar: the same element that also reads
// as a number with its bounds; a control that takes a value (a slider) takes
// one set through the tree as well.
const AccessibleRange* rangeOf(gpointer p) {
    const AccessibleElement* e = asElement(p)->element;
    return e && e->info.range ? &*e->info.range : nullptr;
}

void valueAndText(AtkValue* value, gdouble* current, gchar** text) {
    const AccessibleRange* r = rangeOf(value);
    if (current) *current = r ? r->current : 0;
    if (text) {
        const AccessibleElement* e = asElement(value)->element;
        *text = e && !e->info.value.empty() ? g_strdup(e->info.value.c_str()) : nullptr;
    }
}

AtkRange* valueRange(AtkValue* value) {
    const AccessibleRange* r = rangeOf(value);
    return r ? atk_range_new(r->minimum, r->maximum, nullptr) : nullptr;
}

gdouble valueIncrement(AtkValue* value) {
    const AccessibleRange* r = rangeOf(value);
    return r ? r->step : 0;
}

// The older calls, which the bridge and the "accessible-value" property use.
void putDouble(GValue* out, double v) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, v);
}
void currentValue(AtkValue* value, GValue* out) {
    const AccessibleRange* r = rangeOf(value);
    putDouble(out, r ? r->current : 0);
}
void minimumValue(AtkValue* value, GValue* out) {
    const AccessibleRange* r = rangeOf(value);
    putDouble(out, r ? r->minimum : 0);
}
void maximumValue(AtkValue* value, GValue* out) {
    const AccessibleRange* r = rangeOf(value);
    putDouble(out, r ? r->maximum : 0);
}
void minimumIncrement(AtkValue* value, GValue* out) { putDouble(out, valueIncrement(value)); }

// A value set through the tree (AT-SPI's SetCurrentValue) moves the control.
void setValueTo(AtkValue* value, gdouble v) { setValue(asElement(value), v); }
gboolean setCurrentValue(AtkValue* value, const GValue* v) {
    if (!G_VALUE_HOLDS_DOUBLE(v)) return FALSE;
    return setValue(asElement(value), g_value_get_double(v));
}

void valueInit(gpointer g, gpointer) {
    auto* iface = static_cast<AtkValueIface*>(g);
    iface->get_value_and_text = valueAndText;
    iface->get_range = valueRange;
    iface->get_increment = valueIncrement;
    iface->get_current_value = currentValue;
    iface->get_minimum_value = minimumValue;
    iface->get_maximum_value = maximumValue;
    iface->get_minimum_increment = minimumIncrement;
    iface->set_value = setValueTo;
    iface->set_current_value = setCurrentValue;
}

GType valueElementAccessibleType() {
    static GType type = [] {
        GType t = g_type_register_static_simple(elementAccessibleType(), "PlumiViewValueElementAccessible",
                                                sizeof(ElementAccessibleClass), nullptr, sizeof(ElementAccessible),
                                                nullptr, GTypeFlags(0));
        const GInterfaceInfo value{valueInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_VALUE, &value);
        return t;
    }();
    return type;
}

GType accessibleTypeFor(const AccessibleElement& e) {
    return e.info.range ? valueElementAccessibleType() : elementAccessibleType();
}

// --- The host widget's accessible -----------------------------------------------

// Lets go of an element: it reads as defunct to whoever still holds it.
void forget(AtkObject* object) {
    ElementAccessible* e = asElement(object);
    if (e->widget) g_object_remove_weak_pointer(G_OBJECT(e->widget), reinterpret_cast<gpointer*>(&e->widget));
    e->widget = nullptr;
    g_object_unref(object);
}

struct ViewAccessibleChildren {
    std::vector<AtkObject*> list;  // referenced
    bool stale = true;
    std::string focused;  // the control last said to have the keys
    // Its checked and selected states and its value as last said, so a
    // change while it keeps the keys (Space on a switch, an arrow on a
    // slider) is told too.
    std::optional<bool> checked, selected;
    std::optional<double> value;
    // A live element is shown: its changes are told as they come.
    bool live = false;

    AtkObject* find(const std::string& id) const {
        if (id.empty()) return nullptr;
        for (AtkObject* o : list)
            if (asElement(o)->element->id == id) return o;
        return nullptr;
    }
    ~ViewAccessibleChildren() {
        for (AtkObject* o : list) forget(o);
    }
};

ViewAccessibleChildren& childrenOf(AtkObject* accessible) {
    auto* children = static_cast<ViewAccessibleChildren*>(g_object_get_qdata(G_OBJECT(accessible), childrenKey()));
    if (!children) {
        children = new ViewAccessibleChildren();
        g_object_set_qdata_full(
            G_OBJECT(accessible), childrenKey(), children,
            +[](gpointer p) { delete static_cast<ViewAccessibleChildren*>(p); });
    }
    return *children;
}

GtkWidget* widgetOf(AtkObject* accessible) { return gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)); }

// The elements `holder` holds, in order: the host's own children when it is
// the host's accessible (those no element holds), an element's otherwise.
std::vector<AtkObject*> heldBy(AtkObject* holder);

gint indexAmongElements(AtkObject* parent, AtkObject* element) {
    const auto held = heldBy(parent);
    const auto it = std::find(held.begin(), held.end(), element);
    return it == held.end() ? -1 : static_cast<gint>(it - held.begin());
}

// The elements of the host's last frame, reusing the objects of the same
// control (or the same text) so a screen reader keeps its place.
void refresh(AtkObject* accessible) {
    ViewAccessibleChildren& children = childrenOf(accessible);
    if (!children.stale) return;
    children.stale = false;
    GtkWidget* widget = widgetOf(accessible);
    ViewHost* host = hostOf(widget);
    std::vector<AccessibleElement> elements;
    if (host && host->lastLayout()) elements = host->lastLayout()->accessibleElements();
    // A live text keeps its object while its words change (the nth live
    // one stays the nth), so the change is told of the same object.
    int lives = 0;
    const auto keyOf = [&lives](const AccessibleElement& e) {
        if (!e.id.empty()) return e.id;
        if (e.info.live) return "live:" + std::to_string(lives++);
        return "text:" + e.info.label;
    };
    std::map<std::string, AtkObject*> previous;
    for (AtkObject* o : children.list) previous.emplace(keyOf(*asElement(o)->element), o);
    lives = 0;
    children.live = false;
    std::vector<AtkObject*> next;
    for (AccessibleElement& e : elements) {
        const std::string key = keyOf(e);
        children.live = children.live || e.info.live;
        AtkObject* object = nullptr;
        if (auto it = previous.find(key);
            it != previous.end() && G_TYPE_FROM_INSTANCE(it->second) == accessibleTypeFor(e)) {
            object = it->second;
            previous.erase(it);
            const std::string said = asElement(object)->element->info.label;
            *asElement(object)->element = std::move(e);
            const std::string& now = asElement(object)->element->info.label;
            if (asElement(object)->element->info.live && now != said) {
                // Its new words, as a live region's text change is told.
                g_object_notify(G_OBJECT(object), "accessible-name");
                g_signal_emit_by_name(object, "text-changed::delete", 0,
                                      static_cast<gint>(g_utf8_strlen(said.c_str(), -1)));
                g_signal_emit_by_name(object, "text-changed::insert", 0,
                                      static_cast<gint>(g_utf8_strlen(now.c_str(), -1)));
            }
        } else {
            object = ATK_OBJECT(g_object_new(accessibleTypeFor(e), nullptr));
            asElement(object)->element = new AccessibleElement(std::move(e));
            asElement(object)->widget = widget;
            g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&asElement(object)->widget));
        }
        object->role = atkRole(asElement(object)->element->info.role);
        next.push_back(object);
    }
    // Each under what holds it: a menu's items under the menu.
    for (AtkObject* object : next) {
        const int container = asElement(object)->element->container;
        AtkObject* parent = container >= 0 && static_cast<std::size_t>(container) < next.size()
                                ? next[static_cast<std::size_t>(container)]
                                : accessible;
        if (atk_object_get_parent(object) != parent) atk_object_set_parent(object, parent);
    }
    for (auto& [key, object] : previous) forget(object);
    const bool changed = next.size() != children.list.size() ||
                         !std::equal(next.begin(), next.end(), children.list.begin());
    children.list = std::move(next);
    if (changed) g_signal_emit_by_name(accessible, "visible-data-changed");
}

std::vector<AtkObject*> heldBy(AtkObject* holder) {
    std::vector<AtkObject*> out;
    const bool host = !G_TYPE_CHECK_INSTANCE_TYPE(holder, elementAccessibleType());
    GtkWidget* widget = host ? widgetOf(holder) : asElement(holder)->widget;
    if (!widget) return out;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    refresh(accessible);
    const auto& list = childrenOf(accessible).list;
    int self = -1;
    if (!host) {
        const auto it = std::find(list.begin(), list.end(), holder);
        if (it == list.end()) return out;
        self = static_cast<int>(it - list.begin());
    }
    for (AtkObject* o : list) {
        const int container = asElement(o)->element->container;
        if (host ? container < 0 : container == self) out.push_back(o);
    }
    return out;
}

gint heldCount(AtkObject* object) { return static_cast<gint>(heldBy(object).size()); }

AtkObject* heldChild(AtkObject* object, gint i) {
    const auto held = heldBy(object);
    if (i < 0 || static_cast<std::size_t>(i) >= held.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(held[static_cast<std::size_t>(i)]));
}

gint viewChildCount(AtkObject* accessible) { return heldCount(accessible); }

AtkObject* viewChild(AtkObject* accessible, gint i) { return heldChild(accessible, i); }

void viewAccessibleClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = viewChildCount;
    atk->ref_child = viewChild;
}

void viewAccessibleInstanceInit(GTypeInstance* instance, gpointer) { ATK_OBJECT(instance)->role = ATK_ROLE_PANEL; }

GType viewAccessibleType() {
    static GType type = [] {
        GTypeQuery query;
        g_type_query(GTK_TYPE_WIDGET_ACCESSIBLE, &query);
        return g_type_register_static_simple(GTK_TYPE_WIDGET_ACCESSIBLE, "PlumiViewAccessible", query.class_size,
                                             viewAccessibleClassInit, query.instance_size, viewAccessibleInstanceInit,
                                             GTypeFlags(0));
    }();
    return type;
}

void viewWidgetClassInit(gpointer klass, gpointer) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), viewAccessibleType());
    // The Edit menu's commands reach the focused widget as these signals,
    // as they reach a GtkEntry; the host hands them to the focused control.
    for (const char* name : {"cut-clipboard", "copy-clipboard", "paste-clipboard", "select-all"}) {
        g_signal_new(name, G_TYPE_FROM_CLASS(klass), GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION), 0, nullptr,
                     nullptr, nullptr, G_TYPE_NONE, 0);
    }
}

GType viewWidgetType() {
    static GType type = [] {
        GTypeQuery query;
        g_type_query(GTK_TYPE_DRAWING_AREA, &query);
        return g_type_register_static_simple(GTK_TYPE_DRAWING_AREA, "PlumiViewWidget", query.class_size,
                                             viewWidgetClassInit, query.instance_size, nullptr, GTypeFlags(0));
    }();
    return type;
}

}  // namespace

GtkWidget* makeAccessibleViewWidget(ViewHost* host) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(viewWidgetType(), nullptr));
    g_object_set_qdata(G_OBJECT(widget), hostKey(), host);
    return widget;
}

void detachAccessibleViewWidget(GtkWidget* widget) {
    g_object_set_qdata(G_OBJECT(widget), hostKey(), nullptr);
    accessibleViewChanged(widget);
}

void setAccessibleViewRole(GtkWidget* widget, AccessibleRole role) {
    atk_object_set_role(gtk_widget_get_accessible(widget),
                        role == AccessibleRole::none ? ATK_ROLE_PANEL : atkRole(role));
}

void accessibleViewChanged(GtkWidget* widget) {
    // The children are read again when next asked for.
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    ViewAccessibleChildren& children = childrenOf(accessible);
    children.stale = true;
    // A live value is read as it changes, whether or not anyone asked.
    if (children.live) refresh(accessible);
    // A screen reader follows the keyboard by the focused state of the
    // element that takes the keys: say when it moves.
    ViewHost* host = hostOf(widget);
    const std::string focused = host ? host->interaction().focused : std::string();
    std::optional<bool> checked, selected;
    std::optional<double> value;
    if (!focused.empty() && host->lastLayout()) {
        if (const auto control = host->lastLayout()->control(focused); control && control->actions) {
            checked = control->actions->accessibility.checked;
            selected = control->actions->accessibility.selected;
            if (const auto& range = control->actions->accessibility.range) value = range->current;
        }
    }
    if (focused == children.focused) {
        if (checked == children.checked && selected == children.selected && value == children.value) return;
        const bool checkedChanged = checked != children.checked, selectedChanged = selected != children.selected;
        const bool valueChanged = value != children.value;
        children.checked = checked;
        children.selected = selected;
        children.value = value;
        refresh(accessible);
        if (AtkObject* now = children.find(focused)) {
            if (checkedChanged && checked) atk_object_notify_state_change(now, ATK_STATE_CHECKED, *checked);
            if (selectedChanged && selected) atk_object_notify_state_change(now, ATK_STATE_SELECTED, *selected);
            // Only the value of the control in hand is told: a countdown
            // elsewhere is read when asked, not every second.
            if (valueChanged && value && ATK_IS_VALUE(now)) g_object_notify(G_OBJECT(now), "accessible-value");
        }
        return;
    }
    children.checked = checked;
    children.selected = selected;
    children.value = value;
    AtkObject* before = children.find(children.focused);
    if (before) g_object_ref(before);
    children.focused = focused;
    refresh(accessible);
    if (before) {
        if (children.find(asElement(before)->element->id) == before)
            atk_object_notify_state_change(before, ATK_STATE_FOCUSED, FALSE);
        g_object_unref(before);
    }
    if (AtkObject* now = children.find(focused)) atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
}

}  // namespace plumi::platform
