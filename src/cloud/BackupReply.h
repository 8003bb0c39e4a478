// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/VaelBackup.h"

#include <cpprest/json.h>

#include <cstdint>
#include <string>
#include <vector>

/// The readers of the backup service's replies. Stateless; any thread.
namespace qoru::connect::vael {

/// One page of a list reply: its items in the order sent and the next timestamp to ask for (0: none).
struct BackupPage {
    std::vector<VaelBackup::Item> items;
    std::uint64_t nextTimestamp = 0;
};

/// The item of a list entry or a fetch reply. Never throws: a reply that is no object gives a default
/// item; a missing or mistyped field keeps its default. A timestamp is a JSON number with any fraction
/// cut off; 0 for anything else, a negative number or one beyond 64 bits.
VaelBackup::Item read_backup_item(const web::json::value& reply);

/// A list reply: "backups" (an array of items) and "next-timestamp". Never throws: what is missing or
/// mistyped is left empty (no items, 0).
BackupPage read_backup_page(const web::json::value& reply);

/// The bytes of a fetch reply: its "data" text decoded from base64. Throws std::runtime_error "No data
/// present on fetched backup!" when the reply is no object or has no string "data", and the base64
/// decoder's exception for text that is no base64.
std::string read_backup_data(const web::json::value& reply);

} // namespace qoru::connect::vael
