// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/font/Font.h"

#include "assets/BinaryData.h"
#include "toolkit/font/SystemFont.h"
#include "toolkit/style/Global.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace qoru::vael::ui {

namespace {

namespace names = spec::global::font;

// Builds the editor's fonts from two sources: desktop faces picked through fontconfig and the
// framework, and a typeface embedded in the program. The first request for a desktop face or name
// runs choose_faces(), which settles three pairs of family and style; later requests read that
// cached result. style_for() does the matching, since a style is usable only if the framework
// knows it by name. The brand typeface has its own lifetime and lock, separate from the cached
// faces.
constexpr float kDefaultKerning = 0.025f;

struct Face {
    juce::String family;
    juce::String style;
};

// The style of `family` the framework should use for the logical style `wanted`: `wanted` itself
// when the framework knows a face of that name, otherwise the upright face of the most normal
// width that fontconfig rates heaviest (no `weight`) or nearest to `weight`, provided the
// framework knows it too. The framework's first (regular) style when nothing fits.
juce::String style_for(const juce::String& family, const juce::String& wanted, std::optional<int> weight)
{
    const auto known = juce::Font::findAllTypefaceStyles(family);
    if (known.contains(wanted))
        return wanted;
    auto faces = installed_faces(family);
    // Drops slanted faces and faces whose style names the framework does not know, so whichever
    // face wins below has a name the framework can use.
    std::erase_if(faces, [&](const InstalledFace& face) {
        return !face.upright || std::none_of(face.styles.begin(), face.styles.end(), [&](const auto& s) {
            return known.contains(s);
        });
    });
    // With no candidate left, the first known style is used; if the framework lists no styles at
    // all, the wanted name is passed on as it is.
    if (faces.empty())
        return known.isEmpty() ? wanted : known[0];
    // Width is compared first, so a face of width 100 beats one of 75 whatever their weights.
    // Among equal widths, a target of 80 prefers weight 100 (20 away) to 50 (30 away); without a
    // target the larger weight wins. min_element keeps the first of equals.
    const auto better = [&](const InstalledFace& a, const InstalledFace& b) {
        const int wa = std::abs(a.width - InstalledFace::normal_width),
                  wb = std::abs(b.width - InstalledFace::normal_width);
        if (wa != wb)
            return wa < wb;
        if (!weight)
            return a.weight > b.weight;
        return std::abs(a.weight - *weight) < std::abs(b.weight - *weight);
    };
    const auto& best = *std::min_element(faces.begin(), faces.end(), better);
    // A face may carry several names, for instance in different languages; the first one the
    // framework knows is returned.
    for (const auto& style : best.styles)
        if (known.contains(style))
            return style;
    return known[0];
}

struct Faces {
    Face regular;
    Face heavy;
    Face other;
};

Faces choose_faces()
{
    const auto families = juce::Font::findAllTypefaceNames();
    auto system = system_font_family();
    if (!families.contains(system)) {
        // The framework's default sans name is a placeholder, so a typeface is resolved to get a
        // real family name that style_for() can look up.
        const auto fallback = juce::Font(juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain)
                                  .getTypefacePtr()
                                  ->getName();
        spdlog::warn("The desktop font \"{}\" is not among the installed fonts; using \"{}\"",
            system.toStdString(), fallback.toStdString());
        system = fallback;
    }
    Faces faces;
    faces.regular = { system, style_for(system, names::default_style_macos, InstalledFace::regular_weight) };
    faces.heavy = { system, style_for(system, names::heavy_style_macos, std::nullopt) };
    const juce::String other = names::non_talsen_pedal_family_macos;
    if (families.contains(other)) {
        faces.other
            = { other, style_for(other, names::non_talsen_pedal_style_macos, InstalledFace::bold_weight) };
    } else {
        spdlog::warn("The font \"{}\" is not installed; other makers' titles use \"{}\"", other.toStdString(),
            system.toStdString());
        faces.other
            = { system, style_for(system, names::non_talsen_pedal_style_macos, InstalledFace::bold_weight) };
    }
    spdlog::debug("Fonts: \"{}\" {} and {}, \"{}\" {}", system.toStdString(),
        faces.regular.style.toStdString(), faces.heavy.style.toStdString(), faces.other.family.toStdString(),
        faces.other.style.toStdString());
    return faces;
}

const Faces& faces()
{
    // Initialised once, even with concurrent first calls; fonts installed later are not considered
    // until the program restarts.
    static const Faces chosen = choose_faces();
    return chosen;
}

juce::Font kerned(const Face& face, float size)
{
    auto font = juce::Font(face.family, face.style, size).withPointHeight(size);
    // The factor is a fraction of the font's height, so the extra spacing grows with the size.
    font.setExtraKerningFactor(kDefaultKerning);
    return font.withPointHeight(size);
}

// The brand typeface, made on first use and released when the framework shuts down, with the
// framework's own font and glyph caches: a typeface kept past that (in a static) would be freed only
// after the framework's leak checks and singletons are gone.
class BrandTypeface final : private juce::DeletedAtShutdown {
public:
    static juce::Typeface::Ptr get()
    {
        // The lock covers both the check and the creation, so two first calls cannot make two
        // instances.
        const std::lock_guard hold(mutex());
        if (instance() == nullptr)
            instance() = new BrandTypeface();
        return instance()->typeface_;
    }

    ~BrandTypeface() override
    {
        const std::lock_guard hold(mutex());
        // Clears the pointer so that no later get() reaches the deleted object; such a call would
        // make a new one.
        instance() = nullptr;
    }

private:
    BrandTypeface()
        : typeface_(juce::Typeface::createSystemTypefaceFor(
            BinaryData::BetecknaGSBold_ttf, static_cast<std::size_t>(BinaryData::BetecknaGSBold_ttfSize)))
    {
    }

    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static BrandTypeface*& instance()
    {
        static BrandTypeface* made = nullptr;
        return made;
    }

    juce::Typeface::Ptr typeface_;
};

} // namespace

juce::String Font::defaultFontFamily()
{
    return faces().regular.family;
}

juce::String Font::defaultFontStyle()
{
    return faces().regular.style;
}

juce::String Font::heavyFontStyle()
{
    return faces().heavy.style;
}

juce::String Font::nonTalsenPedalFontStyle()
{
    return faces().other.style;
}

juce::String Font::nonTalsenAmpFontStyle()
{
    return faces().other.style;
}

juce::String Font::nonTalsenPedalFontFamily()
{
    return faces().other.family;
}

juce::Font Font::defaultFont(float size)
{
    return kerned(faces().regular, size);
}

juce::Font Font::heavyFont(float size)
{
    const auto& face = faces().heavy;
    return juce::Font(face.family, face.style, size).withPointHeight(size);
}

juce::Font Font::nonTalsenPedalFont(float size)
{
    return kerned(faces().other, size);
}

juce::Font Font::nonTalsenAmpFont(float size)
{
    return kerned(faces().other, size);
}

juce::Font Font::brandFont(float size)
{
    return juce::Font(BrandTypeface::get()).withPointHeight(size);
}

juce::Font Font::talsenPedalFont(float size)
{
    return brandFont(size);
}

} // namespace qoru::vael::ui
