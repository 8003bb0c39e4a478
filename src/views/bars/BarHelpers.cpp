// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bars/BarHelpers.h"

#include "assets/Resources.h"
#include "toolkit/style/Info.h"

namespace qoru::vael::ui {

namespace {

// Gives the bars one way to attach help texts and icons, with the icon size fixed here so that
// their buttons match.
constexpr int barIconSize = 14;

} // namespace

void set_help_texts(juce::Component& component, const char* title, const char* message)
{
    component.getProperties().set(spec::info::title_property, title);
    component.getProperties().set(spec::info::message_property, message);
}

void set_bar_icon(DrawableButton& button, const Resources& resources, const char* key)
{
    const auto drawable = resources.getDrawableForKey(key);
    // An unknown key gives a null pointer, which is passed on as it is; the size is set either
    // way.
    button.setImages(drawable.get());
    button.setImageSize(barIconSize, barIconSize);
}

} // namespace qoru::vael::ui
