// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewSheet.h"

#include "toolkit/PaintedImage.h"

#include "toolkit/style/Global.h"

namespace qoru::vael::ui::testing {

namespace {

// Draws the sheet with its child components into a new image of scale times its size. write()
// calls this once per file, so the two PNGs share one layout in sheet coordinates: an 800 x 600
// sheet gives 800 x 600 pixels at 1.0 and 1600 x 1200 at 2.0.
juce::Image painted(juce::Component& sheet, float scale)
{
    // Cleared to transparent first, and held in plain memory whatever image type the platform
    // would choose.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(sheet.getWidth() * scale),
        juce::roundToInt(sheet.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    sheet.paintEntireComponent(g, false);
    return image;
}

} // namespace

ViewSheet::ViewSheet(int width, int height)
{
    setSize(width, height);
}

ViewSheet::~ViewSheet() = default;

void ViewSheet::heading(const juce::String& text, int y)
{
    captions_.push_back({ text, { 16, y, getWidth() - 32, 20 }, true });
}

void ViewSheet::place(juce::Component& component, juce::Rectangle<int> bounds, const juce::String& caption,
    juce::Colour backdrop)
{
    // The sheet's own paint() draws the backdrop, and a parent paints before its children, so the
    // colour ends up beneath the component.
    backdrops_.push_back({ bounds, backdrop });
    addAndMakeVisible(component);
    component.setBounds(bounds);
    // At least 300 wide, so the caption of a narrow view is not cut to the view's width: a view 80
    // wide still gets 300.
    captions_.push_back({ caption,
        { bounds.getX(), bounds.getBottom() + 4, juce::jmax(bounds.getWidth(), 300), 16 }, false });
}

void ViewSheet::snapshot(juce::Component& component, juce::Point<int> at, const juce::String& caption)
{
    // Twice the size, so the 2x sheet shows the snapshot sharp.
    juce::Image image(juce::Image::ARGB, component.getWidth() * 2, component.getHeight() * 2, true,
        juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        component.paintEntireComponent(g, false);
    }
    // Only the pixels are kept and the component never becomes a child, so it may change and be
    // captured again for another place on the sheet.
    pictures_.push_back({ image, at });
    const juce::Rectangle<int> bounds(at.x, at.y, component.getWidth(), component.getHeight());
    captions_.push_back({ caption,
        { bounds.getX(), bounds.getBottom() + 4, juce::jmax(bounds.getWidth(), 300), 16 }, false });
}

::testing::AssertionResult ViewSheet::write(const juce::String& name)
{
    const juce::File gallery(VAEL_GALLERY_DIR);
    // A failed 1x file ends the call, and its message is what the test reports; the 2x file is
    // then not attempted.
    auto once = write_png(painted(*this, 1.0f), gallery.getChildFile(name + ".png"));
    if (!once)
        return once;
    return write_png(painted(*this, 2.0f), gallery.getChildFile(name + "_2x.png"));
}

void ViewSheet::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff3a3f44));
    for (const auto& [area, colour] : backdrops_) {
        g.setColour(colour);
        g.fillRect(area);
    }
    // Half the image's pixel size is the component's own size, which undoes the doubling in
    // snapshot().
    for (const auto& [image, at] : pictures_)
        g.drawImage(image,
            juce::Rectangle<float>(static_cast<float>(at.x), static_cast<float>(at.y),
                image.getWidth() / 2.0f, image.getHeight() / 2.0f));
    for (const auto& [text, area, isHeading] : captions_) {
        g.setColour(isHeading ? juce::Colours::white : juce::Colour(0xffd0d0d0));
        g.setFont(isHeading ? 15.0f : 12.0f);
        g.drawText(text, area, juce::Justification::centredLeft, true);
    }
}

} // namespace qoru::vael::ui::testing
