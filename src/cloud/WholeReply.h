// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/http_msg.h>
#include <pplx/pplxtasks.h>

namespace qoru::connect {

/// The reply of `sent` once its body has been received as well.
///
/// The HTTP library completes a request's task as soon as the status line and the headers are in,
/// and goes on receiving the body on its task threads. A caller that only looks at the status (or
/// fails on it) would leave that work running behind its answer: past the caller's callback, past
/// the client that started it, up to the end of the process, where the pool drops whatever is still
/// queued. Every request of ours therefore ends here, so nothing of a request is still under way
/// when its outcome is reported.
///
/// Nothing of the body is read or kept beyond what the library has buffered anyway. A body that
/// fails to arrive does not fail this task: the reply is still given, and the failure shows where
/// the body is read (`extract_json` and the like report it), so no result changes. A failure of
/// `sent` itself, its cancellation included, is passed on unchanged.
pplx::task<web::http::http_response> whole_reply(pplx::task<web::http::http_response> sent);

} // namespace qoru::connect
