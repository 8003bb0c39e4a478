// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/BackupReply.h"

#include "cloud/Base64.h"

#include <sstream>
#include <stdexcept>

namespace qoru::connect::vael {

namespace {

using web::json::value;

// A JSON number as a timestamp, a fraction cut off; 0 for anything else, a negative number or one
// beyond the range (the conversion would be undefined).
std::uint64_t timestamp_of(const value& field)
{
    // Anything but a JSON number, a quoted one included, counts as no timestamp, which also keeps
    // as_number() from throwing.
    if (!field.is_number()) {
        return 0;
    }
    const web::json::number& number = field.as_number();
    if (number.is_uint64()) {
        return number.to_uint64();
    }
    // Integers from 0 up have already returned, so an integral number that gets here is negative.
    if (number.is_integral()) {
        return 0;
    }
    const double real = field.as_double();
    // Written as a negated comparison so that NaN is refused too. The bound is 2^64, which a
    // double holds exactly; the cast below is then always in range and turns 1700000000.9 into
    // 1700000000.
    if (!(real >= 0.0) || real >= 18446744073709551616.0) {
        return 0;
    }
    return static_cast<std::uint64_t>(real);
}

} // namespace

VaelBackup::Item read_backup_item(const value& reply)
{
    VaelBackup::Item item;
    if (!reply.is_object()) {
        return item;
    }
    if (reply.has_field("timestamp")) {
        item.timestamp = timestamp_of(reply.at("timestamp"));
    }
    // One call tests presence and type, so at() and as_string() cannot throw.
    if (reply.has_string_field("product-family")) {
        item.productFamily = reply.at("product-family").as_string();
    }
    if (reply.has_string_field("title")) {
        item.title = reply.at("title").as_string();
    }
    return item;
}

BackupPage read_backup_page(const value& reply)
{
    BackupPage page;
    if (!reply.is_object()) {
        return page;
    }
    if (reply.has_field("next-timestamp")) {
        page.nextTimestamp = timestamp_of(reply.at("next-timestamp"));
    }
    if (reply.has_array_field("backups")) {
        for (const value& element : reply.at("backups").as_array()) {
            // An element that is no object still adds a default item, so the items match the array
            // in count and order.
            page.items.push_back(read_backup_item(element));
        }
    }
    return page;
}

// Text that is present but empty gives an empty string, not the error. The result is raw bytes and
// may contain zeros.
std::string read_backup_data(const value& reply)
{
    if (!reply.is_object() || !reply.has_string_field("data")) {
        throw std::runtime_error("No data present on fetched backup!");
    }
    std::istringstream text(reply.at("data").as_string());
    std::ostringstream bytes;
    base64_decode(text, bytes);
    return bytes.str();
}

} // namespace qoru::connect::vael
