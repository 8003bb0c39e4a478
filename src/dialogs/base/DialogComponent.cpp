// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/DialogComponent.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/font/Font.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Swap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Fills an alert window with parts on demand and turns each way of ending it into a call of
// finish(). The add operations place their part and, for the X and the two buttons, also record
// what escapeResult() reads later. Positions come from the width at the time of the call, and
// resized() moves just the header title and the button row, so a dialog of another size must be
// given that size before its parts are added. AnyInput is checked separately for presses, keys and
// clicks outside, because they arrive by different routes.
constexpr int defaultWidth = 412;
constexpr int defaultHeight = 261;
constexpr int buttonWidth = 135;
constexpr int buttonHeight = 44;
// A pair of buttons: the cancel button this far left of the centre, the confirm button this far
// right of it (a 46-point gap between them).
constexpr int pairCancelOffset = 158;
constexpr int pairConfirmOffset = 23;
// Half of the button width, rounded down: at width 412 a lone button spans 139 to 274.
constexpr int loneButtonOffset = 67;
constexpr int headerTitleY = 20;
constexpr int headerTitleHeight = 20;
constexpr int xButtonSize = 44;
constexpr int xIconSize = 15;
constexpr int messageInset = 20;
constexpr int linkExtraWidth = 10;
constexpr char mainWindowId[] = "MainWindow";

juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// A message in the default face at `size`, centred, wrapped by word.
juce::AttributedString message_text(const juce::String& text, float size)
{
    // Builds the text both for measuring in fitted_size() and for display, so the wrapping that
    // was measured is the wrapping that is drawn.
    juce::AttributedString attributed;
    attributed.append(text, Font::defaultFont(size), spec::global::dialog_message_text_color);
    attributed.setJustification(juce::Justification::centredTop);
    attributed.setWordWrap(juce::AttributedString::byWord);
    return attributed;
}

// A message keeps its size wherever it fits its box, wrapped by word where its lines are longer
// than the box is wide: one size reads as one height in every dialog. Only a message that would
// not fit even so is set smaller (down to 60 %): the box clips, and a clipped word is a word lost
// to the reader.
float fitted_size(const juce::String& text, float size, int width, int height)
{
    constexpr float smallest = 0.6f;
    constexpr float step = 0.25f;
    const auto boxWidth = static_cast<float>(width);
    float fitted = size;
    // Lays the whole text out again for each candidate, since a smaller size also breaks the lines
    // at other words.
    const auto tooTall = [&](float candidate) {
        juce::TextLayout layout;
        layout.createLayout(message_text(text, candidate), boxWidth);
        return layout.getHeight() > static_cast<float>(height);
    };
    // Stops before a step would go below the floor: from 16 the floor is 9.6, so the smallest size
    // reached is 9.75. That size is returned even if the text is still too tall.
    while (fitted - step >= size * smallest && tooTall(fitted))
        fitted -= step;
    return fitted;
}

} // namespace

DialogComponent::DialogComponent(const juce::String& titleText, const juce::String& messageText,
    juce::MessageBoxIconType iconType, juce::Component* associatedComponent)
    : juce::AlertWindow(titleText, messageText, iconType, associatedComponent)
{
    // If this changes the size, resized() runs at once; neither button has a parent yet, so it
    // takes the lone-button branch.
    setSize(defaultWidth, defaultHeight);
    // Escape is decided in keyPressed() through escapeResult(), not by the alert window.
    setEscapeKeyCancels(false);
    setOpaque(false);
    // The alert window's constructor puts it on the desktop; here it has to be an ordinary child
    // of the overlay.
    removeFromDesktop();
    setColour(juce::AlertWindow::backgroundColourId, spec::global::dialog_background_color);
    // True also delivers the presses on nested children, which the dialog's own mouseDown() would
    // not get.
    addMouseListener(&presses_, true);
    pressed_ = presses_.onMouseDown.connect([this] { anyInput(); });
}

DialogComponent::~DialogComponent()
{
    // presses_ is a member and is destroyed before the component base, so it must be unhooked
    // first.
    removeMouseListener(&presses_);
}

void DialogComponent::addHeaderTitle(const std::string& text, bool rounded)
{
    // The band is no component of its own: these properties are what tells the look and feel to
    // draw it.
    getProperties().set(VaelLookAndFeel::hasHeaderProperty, 1);
    if (rounded)
        getProperties().set(VaelLookAndFeel::hasHeaderRoundedProperty, 1);
    headerTitle.setText(from_utf8(text), juce::dontSendNotification);
    headerTitle.setFont(spec::dialogs::header_title_font());
    headerTitle.setJustificationType(juce::Justification::centred);
    headerTitle.setColour(juce::Label::textColourId, spec::global::dialog_header_text_color);
    addAndMakeVisible(headerTitle);
    // Gives the header title its bounds, which are set nowhere else.
    resized();
}

void DialogComponent::addHeaderXButton(const Resources& resources, Action action, int top, int right)
{
    // Kept for escapeResult(): Escape may have to end the dialog as the X would.
    xAction_ = action;
    // Without a command manager the id is merely stored in the button; the onClick handler below
    // is what ends the dialog.
    headerXButton.setCommandToTrigger(nullptr, action, false);
    const std::unique_ptr<juce::Drawable> cross
        = resources.getDrawableForKey(spec::global::dialog_x_icon_key);
    headerXButton.setImages(cross.get());
    headerXButton.setImageSize(xIconSize, xIconSize);
    headerXButton.setDrawBackground(false);
    headerXButton.setTooltip(from_utf8(spec::global::dialog_x_tooltip_text));
    headerXButton.onClick = [this, action] { finish(action); };
    // At width 412 with `right` 10 the X starts at 412 - 10 - 44 = 358. It does not follow a later
    // resize.
    headerXButton.setBounds(getWidth() - right - xButtonSize, top, xButtonSize, xButtonSize);
    addAndMakeVisible(headerXButton);
}

void DialogComponent::addIcon(std::unique_ptr<juce::Drawable> drawable, int y, int size)
{
    icon.setBounds(getWidth() / 2 - size / 2, y, size, size);
    icon.drawable(std::move(drawable));
    addAndMakeVisible(icon);
}

void DialogComponent::addImage(const juce::Image& picture, int y, int w, int h)
{
    image.setImage(picture);
    image.setBounds(getWidth() / 2 - w / 2, y, w, h);
    addAndMakeVisible(image);
}

void DialogComponent::addTitle(const std::string& text, int y, int fontSize)
{
    const juce::Font font = Font::brandFont(static_cast<float>(fontSize));
    // Stops the label from squeezing a long title sideways before it wraps.
    title.setMinimumHorizontalScale(1.0f);
    title.setFont(font);
    // No inner border: the label then has room for the two lines its height gives, so a title
    // wider than the dialog wraps instead of ending in an ellipsis. It keeps the message's side
    // margins: a title never runs to the dialog's edges.
    title.setBorderSize({});
    // Two lines high: a font height of 30 gives 60. A title of one line stays at the top and
    // leaves the second line empty.
    title.setBounds(
        messageInset, y, getWidth() - 2 * messageInset, static_cast<int>(font.getHeight() * 2.0f));
    title.setText(from_utf8(text), juce::sendNotification);
    title.setJustificationType(juce::Justification::centredTop);
    title.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    addAndMakeVisible(title);
}

void DialogComponent::addMessage(const std::string& text, int y, int fontSize, int height)
{
    const juce::String shown = from_utf8(text);
    // Measured at the same width as the box set in the overload below, 412 - 40 = 372; if the two
    // differed, the text could wrap into more lines than were measured.
    const float size
        = fitted_size(shown, static_cast<float>(fontSize), getWidth() - 2 * messageInset, height);
    addMessage(message_text(shown, size), y, height);
}

// Shows the text as given, without fitting it: the caller must choose a size that fits `height`.
void DialogComponent::addMessage(juce::AttributedString text, int y, int height)
{
    message.setBounds(messageInset, y, getWidth() - 2 * messageInset, height);
    message.setText(std::move(text));
    addAndMakeVisible(message);
}

void DialogComponent::addLink(const std::string& text, const juce::URL& url, int y, int fontSize)
{
    juce::Font font = Font::defaultFont(static_cast<float>(fontSize));
    font.setUnderline(true);
    // False keeps the font at its own size instead of scaling it to the button's height.
    link.setFont(font, false, juce::Justification::horizontallyCentred);
    link.setColour(juce::HyperlinkButton::textColourId, spec::global::link_button_text_color);
    link.setButtonText(from_utf8(text));
    link.page(url);
    link.setJustificationType(juce::Justification::centred);
    link.setTooltip({});
    // A text 90 wide gives a link 100 wide, starting at 206 - 50 = 156 in a dialog 412 wide.
    const int width = font.getStringWidth(from_utf8(text)) + linkExtraWidth;
    link.setBounds(getWidth() / 2 - width / 2, y, width, static_cast<int>(font.getHeight()));
    addAndMakeVisible(link);
}

void DialogComponent::addCancelButton(const std::string& text, Action action)
{
    cancelAction_ = action;
    // Cleared here so that an ordinary cancel button added after a help button brings back the
    // usual meaning of Escape.
    cancelAsksForHelp_ = false;
    // A focused button takes Return as a press of itself; without the focus, Return reaches
    // keyPressed() and means confirm.
    cancelButton.setWantsKeyboardFocus(false);
    cancelButton.setMouseClickGrabsKeyboardFocus(false);
    cancelButton.setCommandToTrigger(nullptr, action, false);
    cancelButton.onClick = [this, action] { finish(action); };
    cancelButton.setButtonText(from_utf8(text));
    // Index 0 puts the button at the back of the child order, behind the parts already added.
    addAndMakeVisible(cancelButton, 0);
    // A second button turns a lone one into a pair, so both have to be placed again.
    resized();
}

void DialogComponent::addHelpButton(const std::string& text)
{
    addCancelButton(text, Cancel);
    // Must come after the call, which clears the flag.
    cancelAsksForHelp_ = true;
}

void DialogComponent::addConfirmButton(const std::string& text, bool cancellable)
{
    // Having a value at all also tells keyPressed() that a confirm button was added;
    // escapeResult() looks for an explicit false.
    confirmCancellable_ = cancellable;
    confirmButton.setWantsKeyboardFocus(true);
    confirmButton.setMouseClickGrabsKeyboardFocus(false);
    confirmButton.setCommandToTrigger(nullptr, Confirm, false);
    confirmButton.onClick = [this] { finish(Confirm); };
    confirmButton.setButtonText(from_utf8(text));
    confirmButton.setColour(juce::TextButton::buttonColourId, spec::swap::confirm_button_color);
    confirmButton.setColour(juce::TextButton::textColourOnId, spec::swap::confirm_button_text_color);
    confirmButton.setColour(juce::TextButton::textColourOffId, spec::swap::confirm_button_text_color);
    addAndMakeVisible(confirmButton, 0);
    resized();
}

void DialogComponent::buttonBottomMargin(int margin)
{
    bottomMargin = margin;
    resized();
}

std::optional<int> DialogComponent::escapeResult() const
{
    // The order of the tests matters: a confirm button that can't be cancelled wins even over an X
    // with action 100. Without a confirm button the optional is empty and does not equal false.
    if (confirmCancellable_ == false)
        return Confirm;
    if (xAction_ == Cancel)
        return Cancel;
    // A help button is recorded with action 100 as well, so without the second test Escape would
    // return the result that means help.
    if (cancelAction_ == Cancel && !cancelAsksForHelp_)
        return Cancel;
    // An X with action 100 has already returned above. With an X of action 102 the result is 102,
    // and without an X it is 0.
    if (cancelAsksForHelp_)
        return xAction_.value_or(0);
    return std::nullopt;
}

void DialogComponent::mouseDown(const juce::MouseEvent&)
{
    // Presses reach anyInput() through presses_, from the dialog and from its parts alike.
}

void DialogComponent::mouseDrag(const juce::MouseEvent&)
{
}

bool DialogComponent::keyPressed(const juce::KeyPress& key)
{
    // Tested before the other keys, so with AnyInput even Return ends the dialog with 100.
    // AlertWindow's own key handling is not called on any path.
    if ((clearsOnFlags & AnyInput) != 0) {
        finish(Cancel);
        return false;
    }
    if (key == juce::KeyPress(juce::KeyPress::escapeKey)) {
        if (const std::optional<int> result = escapeResult()) {
            finish(*result);
            return true;
        }
        return false;
    }
    // A confirm button that is hidden or disabled leaves Return unconsumed.
    if (key == juce::KeyPress(juce::KeyPress::returnKey) && confirmCancellable_.has_value()
        && confirmButton.isVisible() && confirmButton.isEnabled()) {
        finish(Confirm);
        return true;
    }
    return false;
}

void DialogComponent::resized()
{
    const int width = getWidth();
    // At least as tall as its font, around the same middle, so the capitals keep their tops.
    const int titleHeight = std::max(
        headerTitleHeight, static_cast<int>(std::ceil(spec::dialogs::header_title_font().getHeight())));
    // With a font 25 high the label starts at 20 + 10 - 12 = 18, which keeps its middle near y 30.
    headerTitle.setBounds(0, headerTitleY + headerTitleHeight / 2 - titleHeight / 2, width, titleHeight);
    // At the starting height and margin this is 261 - 25 - 44 = 192.
    const int y = getHeight() - bottomMargin - buttonHeight;
    // A button counts when it is visible and a child of this dialog. Hiding one later needs
    // another resized() before the other moves to the middle.
    const bool cancelShown = cancelButton.isVisible() && cancelButton.getParentComponent() == this;
    const bool confirmShown = confirmButton.isVisible() && confirmButton.getParentComponent() == this;
    if (cancelShown && confirmShown) {
        // At width 412 the pair spans 48 to 183 and 229 to 364, which leaves 48 on either side.
        cancelButton.setBounds(width / 2 - pairCancelOffset, y, buttonWidth, buttonHeight);
        confirmButton.setBounds(width / 2 + pairConfirmOffset, y, buttonWidth, buttonHeight);
    } else {
        // Both get the same place, as at most one of them is showing.
        cancelButton.setBounds(width / 2 - loneButtonOffset, y, buttonWidth, buttonHeight);
        confirmButton.setBounds(width / 2 - loneButtonOffset, y, buttonWidth, buttonHeight);
    }
}

void DialogComponent::lookAndFeelChanged()
{
    repaint();
}

bool DialogComponent::canModalEventBeSentToComponent(const juce::Component* targetComponent)
{
    // Looks at the target's own id, not its parents', so the components inside the main window
    // stay blocked.
    return targetComponent != nullptr && targetComponent->getComponentID() == mainWindowId;
}

void DialogComponent::inputAttemptWhenModal()
{
    // Clicks outside the dialog never reach presses_, so they need this path of their own.
    if ((clearsOnFlags & AnyInput) != 0)
        finish(Cancel);
}

void DialogComponent::finish(int result)
{
    // The first result stands, as JUCE ignores the call once the dialog is no longer modal. With
    // AnyInput, a press on the confirm button therefore gives 100: the mouse-down ends the dialog
    // before the click can report 101.
    exitModalState(result);
}

void DialogComponent::anyInput()
{
    if ((clearsOnFlags & AnyInput) != 0)
        finish(Cancel);
}

} // namespace qoru::vael::ui
