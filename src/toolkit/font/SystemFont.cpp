// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/font/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace qoru::vael::ui {

namespace {

// Asks fontconfig for the desktop's sans-serif family and for the faces of a given family, and
// turns the answers into framework strings and InstalledFace values. The deleters tie each
// fontconfig object to a unique_ptr, so early returns free what was made so far. string_of() and
// integer_of() read single properties from a pattern. The assertion stops the build if the
// header's numbers differ from fontconfig's own.
static_assert(InstalledFace::regular_weight == FC_WEIGHT_REGULAR
    && InstalledFace::bold_weight == FC_WEIGHT_BOLD && InstalledFace::normal_width == FC_WIDTH_NORMAL);

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

juce::String string_of(FcPattern* pattern, const char* object, int index)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr)
        return {};
    // The text belongs to the pattern, so it is copied before the pattern is destroyed.
    return juce::String::fromUTF8(reinterpret_cast<const char*>(value));
}

int integer_of(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

} // namespace

juce::String system_font_family()
{
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    if (pattern == nullptr)
        return {};
    // Fontconfig expects both substitutions before matching: first the configured rules, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (match == nullptr)
        return {};
    return string_of(match.get(), FC_FAMILY, 0);
}

std::vector<InstalledFace> installed_faces(const juce::String& family)
{
    std::vector<InstalledFace> faces;
    if (family.isEmpty())
        return faces;
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr)
        return faces;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toRawUTF8()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Only these properties are present in the listed patterns; the null ends the argument list.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr));
    if (objects == nullptr)
        return faces;
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (set == nullptr)
        return faces;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        InstalledFace face;
        // A face can have several style names; the first missing or empty index ends the list.
        for (int n = 0;; ++n) {
            auto style = string_of(font, FC_STYLE, n);
            if (style.isEmpty())
                break;
            face.styles.add(style);
        }
        face.weight = integer_of(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face.width = integer_of(font, FC_WIDTH, FC_WIDTH_NORMAL);
        face.upright = integer_of(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        // A face without a style name could not be requested by style, so it is left out.
        if (!face.styles.isEmpty())
            faces.push_back(std::move(face));
    }
    return faces;
}

float font_pixel_height(float size)
{
    return size;
}

} // namespace qoru::vael::ui
