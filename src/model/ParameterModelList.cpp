// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelList.h"

#include "base/LogEscape.h"
#include "base/StringUtil.h"
#include "model/ParameterMath.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace qoru::vael::model {

namespace {

// index / (count - 1); a list of one entry sits at 0 instead of dividing zero by zero.
double positionOf(int index, std::size_t count)
{
    // The casts come before the division because integer division would give 0 for each index
    // below the last. Index 1 of 3 items gives 1 / 2 = 0.5.
    return count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0.0;
}

} // namespace

ParameterModelList::ParameterModelList() = default;

// Sets just the items. The stored text stays empty and the index 0 until value() or index() is
// called, and with no display lists the display methods fall back to the stored text.
ParameterModelList::ParameterModelList(const std::vector<std::string>& items)
{
    m_entries.assign(Entries { items, {}, {} });
}

ParameterModelList::ParameterModelList(const nlohmann::json& entry)
{
    // Virtual dispatch does not reach a derived override during construction, so the qualified
    // name spells out which version runs, also when a ParameterModelListBool is being built.
    ParameterModelList::deserialize(entry);
}

void ParameterModelList::deserialize(const nlohmann::json& entry)
{
    ParameterModelBase::deserialize(entry);
    // The lists are read into locals and checked before m_entries is touched, so a throw leaves
    // the old entries in place. The base keys have already been taken over by then.
    std::vector<std::string> items = entry.contains("listItems")
        ? entry.at("listItems").get<std::vector<std::string>>()
        : std::vector<std::string> { "false", "true" };
    std::vector<std::string> displayItems;
    std::vector<std::string> minimizedDisplayItems;
    const bool remap = entry.contains("remap");
    const bool minimizedRemap = entry.contains("remapMinimized");
    if (remap) {
        displayItems = entry.at("remap").at("listItems").get<std::vector<std::string>>();
    }
    if (minimizedRemap) {
        minimizedDisplayItems = entry.at("remapMinimized").at("listItems").get<std::vector<std::string>>();
    }
    if (items.empty()) {
        throw std::invalid_argument("ParameterModelList: " + controlId() + " has no \"listItems\"");
    }
    // Display texts are looked up by item index, so a display list of another length would leave
    // an item without its text or a text without its item.
    if ((remap && displayItems.size() != items.size())
        || (minimizedRemap && minimizedDisplayItems.size() != items.size())) {
        throw std::invalid_argument(
            "ParameterModelList: the remapped \"listItems\" of " + controlId() + " do not match its items");
    }
    // Works on a copy and assigns it as a whole, because the current entries may be shared with
    // copies of this parameter, which must keep their own lists.
    Entries entries = m_entries.get();
    entries.items = std::move(items);
    if (remap) {
        setHasRemap();
        entries.displayItems = std::move(displayItems);
    }
    if (minimizedRemap) {
        setHasMinimizedRemap();
        entries.minimizedDisplayItems = std::move(minimizedDisplayItems);
    }
    m_entries.assign(std::move(entries));
}

void ParameterModelList::serializeValue(nlohmann::json& out) const
{
    out[controlId()] = value();
}

void ParameterModelList::deserializeValue(const nlohmann::json& values)
{
    // Null and an empty object pass silently, since neither has values to miss. A non-empty
    // document without this id, or one that is not an object, reaches the log.
    if (values.is_object() && values.contains(controlId())) {
        value(values.at(controlId()).get<std::string>());
    } else if (!values.empty()) {
        SPDLOG_ERROR(
            "ParameterModelList::deserializeValue missing {} from preset data", log_escape(controlId()));
    }
}

ParameterType ParameterModelList::type() const
{
    return kParameterList;
}

double ParameterModelList::normalizedValue() const
{
    return positionOf(m_index, m_entries->items.size());
}

void ParameterModelList::normalizedValue(double n)
{
    // Goes through index(), so text and index change together. With 4 items, 0.5 gives 3 * 0.5 =
    // 1.5, rounds to index 2, and normalizedValue() then reports 2 / 3 rather than 0.5.
    index(convertNormalizedToValueInt(n));
}

float ParameterModelList::valueFloat() const
{
    return static_cast<float>(m_index);
}

int ParameterModelList::valueInt() const
{
    return m_index;
}

std::string ParameterModelList::valueString() const
{
    return value();
}

bool ParameterModelList::valueBool() const
{
    return false;
}

float ParameterModelList::convertNormalizedToValueFloat(double n) const
{
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge number; the
    // test makes the last index 0 instead.
    const double last = m_entries->items.empty() ? 0.0 : static_cast<double>(m_entries->items.size() - 1);
    return static_cast<float>(last * math::clamp01(n));
}

int ParameterModelList::convertNormalizedToValueInt(double n) const
{
    return math::roundToInt(convertNormalizedToValueFloat(n));
}

std::string ParameterModelList::convertNormalizedToValueString(double n) const
{
    return itemAt(m_entries->items, convertNormalizedToValueInt(n));
}

bool ParameterModelList::convertNormalizedToValueBool(double /*n*/) const
{
    return false;
}

std::optional<double> ParameterModelList::convertStringDisplayValueToNormalized(const std::string& s) const
{
    // White space is stripped from the typed text but not from the display items, which are
    // compared with their case folded.
    const std::string wanted = qoru::string::to_upper_case(qoru::string::strip_whitespace(s));
    for (std::size_t i = 0; i < m_entries->displayItems.size(); ++i) {
        if (qoru::string::to_upper_case(m_entries->displayItems[i]) == wanted) {
            // Display items line up with the items, so this position selects the matching item
            // when passed to normalizedValue(). A match at index 1 of 3 gives 0.5.
            return positionOf(static_cast<int>(i), m_entries->displayItems.size());
        }
    }
    return std::nullopt;
}

float ParameterModelList::displayValueFloat() const
{
    return static_cast<float>(m_index);
}

int ParameterModelList::displayValueInt() const
{
    return m_index;
}

std::string ParameterModelList::displayValueString() const
{
    return displayValue();
}

float ParameterModelList::displayValueMinimizedFloat() const
{
    return static_cast<float>(m_index);
}

int ParameterModelList::displayValueMinimizedInt() const
{
    return m_index;
}

std::string ParameterModelList::displayValueMinimizedString() const
{
    return displayValueMinimized();
}

int ParameterModelList::numSteps() const
{
    // Counts the items, not the gaps between them: 3 items give 3, although the largest index is
    // 2.
    return static_cast<int>(m_entries->items.size());
}

void ParameterModelList::value(const std::string& s)
{
    // Text and index can disagree after this. For an unknown text value() returns it unchanged,
    // while the index, the knob position and any remapped display show the first item.
    m_value = s;
    m_index = indexInList(m_entries->items, s);
}

void ParameterModelList::value(bool /*b*/)
{
}

std::string ParameterModelList::value() const
{
    return m_value;
}

std::string ParameterModelList::displayValue() const
{
    return hasRemap() ? itemAt(m_entries->displayItems, m_index) : value();
}

void ParameterModelList::displayValue(std::string d)
{
    if (hasRemap()) {
        // Selecting by index stores the item text, not the display text. With items "a", "b" shown
        // as "One", "Two", the text "Two" selects index 1 and stores "b".
        index(indexInList(m_entries->displayItems, d));
    } else {
        value(d);
    }
}

std::string ParameterModelList::displayValueMinimized() const
{
    return hasMinimizedRemap() ? itemAt(m_entries->minimizedDisplayItems, m_index) : value();
}

void ParameterModelList::displayValueMinimized(std::string d)
{
    if (hasMinimizedRemap()) {
        index(indexInList(m_entries->minimizedDisplayItems, d));
    } else {
        value(d);
    }
}

void ParameterModelList::index(int i)
{
    // The size becomes an int before 1 is subtracted, and the lower limit of 0 keeps the bounds in
    // order for an empty list, as std::clamp requires.
    const int last = std::max(0, static_cast<int>(m_entries->items.size()) - 1);
    m_index = std::clamp(i, 0, last);
    m_value = itemAt(m_entries->items, m_index);
}

int ParameterModelList::indexInList(const std::vector<std::string>& list, const std::string& s) const
{
    // The comparison is exact, including case and white space, unlike
    // convertStringDisplayValueToNormalized().
    const auto found = std::find(list.begin(), list.end(), s);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

const std::string& ParameterModelList::itemAt(const std::vector<std::string>& list, int i)
{
    // Static, so the reference returned for an index outside the list outlives the call.
    static const std::string kNone;
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : kNone;
}

} // namespace qoru::vael::model
