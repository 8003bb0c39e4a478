// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::connect {

/// Sets up the HTTP library's shared task pool for this process: 5 threads, and a task scheduler that
/// lets the process end only once the tasks queued on the pool have run.
///
/// The library stops its pool at exit and drops every task still queued there: the task, the rest of
/// its chain and whatever they hold are never run and never freed, and a callback at the end of the
/// chain is never called; so are the library's own I/O handlers still queued. With this set-up the
/// exit first waits, at most 10 s, until the pool has started everything queued on it and no task is
/// queued or running (past that it says so on standard error and goes on), and only then lets the
/// library stop the pool. Work that waits on the network is not queued: a client that wants it
/// finished waits for it, as every client of this library does.
///
/// Runs once per process, during static initialisation of this library, before any task exists;
/// later calls do nothing and return the first call's outcome. A pool or scheduler already in use
/// cannot be changed: the failure is written to standard error and the process goes on with the
/// library's defaults.
bool initialize_task_pool();

} // namespace qoru::connect
