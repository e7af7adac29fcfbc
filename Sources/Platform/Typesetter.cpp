#include "Platform/Typesetter.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "Platform/TextPictures.hpp"
#include "Platform/TurnedText.hpp"
#include "PlumiCore/Foundation/TextLength.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {
namespace {

// Pango measures in 1/1024 of a point.
int pangoUnits(double points) {
    return static_cast<int>(
        std::clamp<std::int64_t>(clampedInt64(std::round(points * PANGO_SCALE)), INT_MIN / 2, INT_MAX / 2));
}

double points(int units) { return static_cast<double>(units) / PANGO_SCALE; }

std::string validUtf8(std::string_view text) {
    GString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid ? std::string(valid.get()) : std::string();
}

std::string upperCased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string formatNumber(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

guint16 channel16(double v) {
    const double u = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    return static_cast<guint16>(std::clamp<std::int64_t>(clampedInt64(std::round(u * 65535)), 0, 65535));
}

void insert(PangoAttrList* list, PangoAttribute* attr, guint start, guint end) {
    attr->start_index = start;
    attr->end_index = end;
    pango_attr_list_insert(list, attr);  // the list takes the attribute
}

}  // namespace

PangoFontDescriptionHandle describe(const Font& font) {
    PangoFontDescriptionHandle desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), font.family.c_str());
    const double size = std::isfinite(font.size) ? std::clamp(font.size, 0.01, 10000.0) : 13.0;
    pango_font_description_set_absolute_size(desc.get(), size * PANGO_SCALE);
    int weight = std::clamp(font.weight, 100, 1000);
    std::string variations;
    for (const FontAxis& axis : font.axes) {
        if (axis.tag.size() != 4 || !std::isfinite(axis.value)) continue;
        // The face is chosen by weight before the axes apply: asking for the
        // axis's own weight keeps fontconfig from picking a lighter face and
        // thickening it artificially.
        if (axis.tag == "wght")
            weight = static_cast<int>(clampedInt64(std::round(std::clamp(axis.value, 100.0, 1000.0))));
        if (!variations.empty()) variations += ',';
        variations += axis.tag + "=" + formatNumber(axis.value);
    }
    pango_font_description_set_weight(desc.get(), static_cast<PangoWeight>(weight));
    if (!variations.empty()) pango_font_description_set_variations(desc.get(), variations.c_str());
    return desc;
}

TextLayout::TextLayout(GObjectHandle<PangoLayout> layout, Color color, bool truncated)
    : layout_(std::move(layout)), color_(color), truncated_(truncated) {
    // Pango measures the glyphs again on every ask: views ask many times a frame.
    PangoRectangle ink;
    pango_layout_get_extents(layout_.get(), &ink, &logical_);
    baseline_ = pango_layout_get_baseline(layout_.get());
    // Unhinted glyphs stay inside their outlines' boxes; a point around
    // covers the antialiased edge pixels at any scale.
    if (ink.width > 0 && ink.height > 0)
        ink_ =
            Rect{points(ink.x - logical_.x), points(ink.y - logical_.y), points(ink.width), points(ink.height)}.insetBy(
                -1, -1);
}

Size TextLayout::size() const { return {points(logical_.width), points(logical_.height)}; }

double TextLayout::firstBaseline() const { return points(baseline_ - logical_.y); }

int TextLayout::lineCount() const { return pango_layout_get_line_count(layout_.get()); }

bool TextLayout::isTruncated() const { return truncated_; }

void TextLayout::drawDirectly(Canvas& canvas, Point origin) const {
    if (canvas.drawsNothing() || !layout_ || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    cairo_t* cr = canvas.cairo();
    const PangoRectangle& logical = logical_;
    cairo_save(cr);
    cairo_new_path(cr);
    // With a wrap width, Pango aligns lines within that width; the box starts
    // at the widest line, so lines align to each other instead.
    cairo_move_to(cr, origin.x - points(logical.x), origin.y - points(logical.y));
    if (turnsText(cr)) {
        fillTextOutlines(cr, layout_.get(), color_);
    } else {
        const auto c = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
        cairo_set_source_rgba(cr, c(color_.red), c(color_.green), c(color_.blue), c(color_.alpha));
        pango_cairo_show_layout(cr, layout_.get());
    }
    cairo_restore(cr);
}

void TextLayout::draw(Canvas& canvas, Point origin) const {
    if (canvas.drawsNothing() || !layout_ || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    if (ink_.isEmpty()) return drawDirectly(canvas, origin);  // only spaces: nothing worth keeping
    // Everything else that decides the pixels is fixed with the layout (the
    // text, its fonts and colours); where the box's corner falls is the
    // placement, so a text moved by whole pixels keeps its picture.
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    drawKeptText(canvas, serial_.value(), ink_, [this](Canvas& into) { drawDirectly(into, {0, 0}); });
    cairo_restore(cr);
}

Typesetter::Typesetter() : fontMap_(pango_cairo_font_map_new()) {
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    pango_context_set_base_dir(context_.get(), PANGO_DIRECTION_LTR);
}

TextLayout Typesetter::layout(std::string_view text, const TextStyle& style, const TextWrap& wrap) const {
    return layout(std::vector<TextRun>{TextRun{.text = std::string(text)}}, style, wrap);
}

TextLayout Typesetter::layout(const std::vector<TextRun>& runs, const TextStyle& style, const TextWrap& wrap) const {
    GObjectHandle<PangoLayout> layout(pango_layout_new(context_.get()));
    PangoLayout* pl = layout.get();
    PangoFontDescriptionHandle base = describe(style.font);
    pango_layout_set_font_description(pl, base.get());

    std::string text;
    PangoAttrListHandle attrs(pango_attr_list_new());
    // Laying out is slow for very long texts; no text of the app comes near
    // this, so a longer one (a hand-edited file) is cut instead of hanging.
    std::size_t room = Typesetter::longestText;
    bool cut = false;
    for (const TextRun& run : runs) {
        if (cut) break;
        const std::string whole = validUtf8(run.text);
        std::string runText = cappedCharacters(whole, room);
        room -= static_cast<std::size_t>(g_utf8_strlen(runText.data(), static_cast<gssize>(runText.size())));
        cut = runText.size() < whole.size();
        if (cut) runText += "\u2026";
        if (style.upperCase) runText = upperCased(runText);
        const auto start = static_cast<guint>(text.size());
        text += runText;
        const auto end = static_cast<guint>(text.size());
        if (start == end) continue;
        if (run.font) insert(attrs.get(), pango_attr_font_desc_new(describe(*run.font).get()), start, end);
        if (run.color) {
            insert(attrs.get(),
                   pango_attr_foreground_new(channel16(run.color->red), channel16(run.color->green),
                                             channel16(run.color->blue)),
                   start, end);
            insert(attrs.get(), pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(run.color->alpha))),
                   start, end);
        }
    }
    const auto all = static_cast<guint>(text.size());
    if (style.tracking != 0 && std::isfinite(style.tracking))
        insert(attrs.get(), pango_attr_letter_spacing_new(pangoUnits(style.tracking)), 0, all);
    if (style.tabularFigures) insert(attrs.get(), pango_attr_font_features_new("tnum 1"), 0, all);
    pango_layout_set_text(pl, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_attributes(pl, attrs.get());

    pango_layout_set_alignment(pl, style.alignment == TextAlignment::center     ? PANGO_ALIGN_CENTER
                                   : style.alignment == TextAlignment::trailing ? PANGO_ALIGN_RIGHT
                                                                                : PANGO_ALIGN_LEFT);
    if (style.lineSpacing > 0 && std::isfinite(style.lineSpacing))
        pango_layout_set_spacing(pl, pangoUnits(style.lineSpacing));
    pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
    if (wrap.width && std::isfinite(*wrap.width)) pango_layout_set_width(pl, std::max(0, pangoUnits(*wrap.width)));

    bool truncated = false;
    if (wrap.lineLimit > 0 && pango_layout_get_line_count(pl) > wrap.lineLimit) {
        truncated = true;
        // Pango ellipsizes only with a width, so a text without one gets its
        // natural width (which changes no line).
        if (pango_layout_get_width(pl) < 0) {
            PangoRectangle logical;
            pango_layout_get_extents(pl, nullptr, &logical);
            pango_layout_set_width(pl, logical.width + 1);
        }
        PangoLayoutIterHandle iter(pango_layout_get_iter(pl));
        for (int i = 0; i + 1 < wrap.lineLimit; ++i) pango_layout_iter_next_line(iter.get());
        PangoRectangle last;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &last);
        const auto from = static_cast<std::size_t>(pango_layout_iter_get_index(iter.get()));
        // Pango drops whole paragraphs past a height without a mark, so the
        // text ends with the paragraph of the last line that shows, marked
        // with an ellipsis when paragraphs follow.
        const std::size_t paragraphEnd = std::min(text.find_first_of("\r\n", from), text.find("\u2029", from));
        if (paragraphEnd != std::string::npos) {
            text.resize(paragraphEnd);
            text += "\u2026";
            pango_layout_set_text(pl, text.c_str(), static_cast<int>(text.size()));
        }
        // Within that paragraph Pango cuts at the height down to the last
        // allowed line and ends it with an ellipsis.
        pango_layout_set_ellipsize(pl, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(pl, last.y + last.height + pango_layout_get_spacing(pl) / 2);
        if (pango_layout_get_line_count(pl) > wrap.lineLimit) pango_layout_set_height(pl, -wrap.lineLimit);
    }
    return TextLayout(std::move(layout), style.color, truncated);
}

std::vector<std::string> Typesetter::families() const {
    PangoFontFamily** raw = nullptr;
    int count = 0;
    pango_font_map_list_families(fontMap_.get(), &raw, &count);
    const std::unique_ptr<PangoFontFamily*, GFree> list(raw);  // the families belong to the map
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(list.get()[i]));
    std::sort(names.begin(), names.end());
    return names;
}

bool Typesetter::hasFamily(std::string_view name) const {
    const auto names = families();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<ResolvedFace> Typesetter::resolve(const Font& font) const {
    PangoFontDescriptionHandle desc = describe(font);
    GObjectHandle<PangoFont> loaded(pango_font_map_load_font(fontMap_.get(), context_.get(), desc.get()));
    if (!loaded || !PANGO_IS_FC_FONT(loaded.get())) return std::nullopt;
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(loaded.get()));
    if (pattern == nullptr) return std::nullopt;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    ResolvedFace face;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
        face.family = reinterpret_cast<const char*>(family);
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
        face.file = reinterpret_cast<const char*>(file);
    return face;
}

}  // namespace plumi::platform
