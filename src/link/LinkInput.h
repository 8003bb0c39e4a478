// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru {

/// What a wait for input reports found (VXMessageManager::awaitInput).
enum class LinkInput {
    Nothing, ///< no report arrived within the wait, and the ring holds nothing to reassemble
    Reports, ///< reports arrived, or the ring already held chunks
    Error, ///< the device failed the read (for example, it was unplugged) or none is open
};

} // namespace qoru
