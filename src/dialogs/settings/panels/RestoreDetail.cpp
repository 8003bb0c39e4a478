// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/RestoreDetail.h"

#include "app/BackupRestoreUtil.h"
#include "device_types/Conversions.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Presents one backup and turns its two buttons into confirmed requests to the restore workflow.
// show() copies the item into backup_ and fills the header, picture and labels from it; restore()
// and deleteBackup() later take the title for the prompt and the timestamp for the workflow from
// that copy. Neither button touches the workflow directly: the call sits in the callback handed to
// the settings model's prompt. show() therefore has to run before a button is of use.
juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

void green_text(DrawableButton& button, const char* text)
{
    button.setButtonText(text);
    button.setButtonFont(spec::global::green_button_font());
    button.setColour(juce::DrawableButton::textColourId, spec::global::green_button_text_color);
}

} // namespace

RestoreDetail::RestoreDetail(Resources& resources, Settings& settings, Restore& restore)
    : header({}, resources.getDrawableForKey(spec::settings::icon_left_caret))
    , resources_(resources)
    , settings_(settings)
    , restore_(restore)
{
    background.set(spec::settings::row_background_color);
    setBorderedChild(&outer);
    content.setBorderedChild(&column);
    // Insets the column by 168 on both sides: a page 682 wide leaves 682 - 336 = 346 for the
    // picture, labels and buttons.
    content.border.set(juce::BorderSize<int>(0, 168, 0, 168));
    // The side strips are part of the page, not a frame.
    content.borderColour.set(spec::settings::row_background_color);

    outer.add(header, 65);
    outer.add(content, LinearLayout::flexible);

    productLabel.setFont(spec::settings::backup_detail_font());
    productLabel.setJustificationType(juce::Justification::centred);
    createdLabel.setFont(spec::settings::backup_detail_font());
    createdLabel.setJustificationType(juce::Justification::centred);
    productImage.setImagePlacement(juce::RectanglePlacement::centred);

    // The fixed rows and gaps below add up to 517. The two flexible gaps share whatever height is
    // left, which keeps the picture and its labels in the middle and the buttons 76 above the
    // bottom edge.
    column.addGap(LinearLayout::flexible);
    column.add(productImage, 240);
    column.addGap(35);
    column.add(productLabel, 22);
    column.addGap(22);
    column.add(createdLabel, 22);
    column.addGap(LinearLayout::flexible);
    column.add(restoreButton, 44);
    column.addGap(12);
    column.add(deleteButton, 44);
    column.addGap(76);

    green_text(restoreButton, spec::settings::backup_restore_button);
    restoreButton.setColour(juce::DrawableButton::backgroundColourId, spec::global::green_button_color);
    // The explicit this-> is needed because the constructor's parameter named restore hides the
    // method.
    restoreButton.onClick = [this] { this->restore(); };
    green_text(deleteButton, spec::settings::backup_delete_button);
    deleteButton.onClick = [this] { deleteBackup(); };
}

RestoreDetail::~RestoreDetail() = default;

void RestoreDetail::show(const Restore::Item& item)
{
    // The page keeps its own copy, so the list may reload or drop its rows while this backup is
    // shown.
    backup_ = item;
    header.title(item.title);
    juce::Image picture;
    std::string product;
    switch (interface::conversions::family_from_string(item.productFamily)) {
    case interface::Device::BrantorVX:
        resources_.getImageForKey(spec::settings::backup_image_brantor_vx, picture);
        product = "Brantor VX";
        break;
    case interface::Device::DravikVX:
        resources_.getImageForKey(spec::settings::backup_image_dravik_vx, picture);
        product = "Dravik VX";
        break;
    default:
        break;
    }
    // For an unknown family the picture is still a null image here, which removes the picture of
    // the backup shown before.
    productImage.setImage(picture);
    // An unknown family clears the line: it must not keep the product of the backup shown before.
    productLabel.setText(
        product.empty() ? juce::String() : from_utf8(spec::settings::backup_product_prefix + product),
        juce::dontSendNotification);
    createdLabel.setText(
        from_utf8(spec::settings::backup_timestamp_prefix + timestamp_to_string(item.timestamp)),
        juce::dontSendNotification);
}

void RestoreDetail::restore()
{
    Settings::Prompt prompt { spec::settings::restore_prompt_title,
        bold_name_message(spec::settings::restore_prompt_message_prefix, backup_.title,
            spec::settings::delete_prompt_message_prefix),
        spec::settings::restore_prompt_action };
    // The timestamp is what identifies the backup to the workflow. It is read from backup_ when
    // the callback runs, not when the prompt is opened.
    settings_.prompt(std::move(prompt), [this] { restore_.restore(backup_.timestamp); });
}

void RestoreDetail::deleteBackup()
{
    Settings::Prompt prompt { spec::settings::delete_prompt_title,
        bold_name_message(spec::settings::delete_prompt_message_prefix, backup_.title,
            spec::settings::delete_prompt_message_postfix),
        spec::settings::delete_prompt_action };
    // Takes the same route through the prompt as restore(), but the callback removes the backup.
    settings_.prompt(std::move(prompt), [this] { restore_.remove(backup_.timestamp); });
}

juce::AttributedString RestoreDetail::bold_name_message(
    const std::string& prefix, const std::string& name, const std::string& suffix)
{
    const juce::String first = from_utf8(prefix);
    const juce::String shownName = from_utf8(name);
    juce::AttributedString text;
    text.setWordWrap(juce::AttributedString::byWord);
    text.setJustification(juce::Justification::centredTop);
    text.setLineSpacing(3.0f);
    text.append(first + "\n" + shownName + "\n" + from_utf8(suffix), spec::settings::prompt_message_font(),
        spec::settings::prompt_message_color);
    // Characters, not bytes: a name outside ASCII is bold exactly over itself.
    const juce::Range<int> nameRange(first.length() + 1, first.length() + 1 + shownName.length());
    // The whole text already has the plain font and colour from append(), so these calls have to
    // follow it to override just the name.
    text.setColour(nameRange, spec::settings::prompt_message_bold_color);
    text.setFont(nameRange, spec::settings::prompt_message_bold_font());
    return text;
}

} // namespace qoru::vael::ui
