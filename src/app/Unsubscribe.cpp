// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unsubscribe.h"

#include "model/ModelObservable.h"

namespace qoru::vael::ui {

Unsubscribe::Unsubscribe(model::ModelObservable& observable, void* token)
    : observable_(observable)
    , token_(token)
{
}

Unsubscribe::~Unsubscribe()
{
    // Runs while the subscriber is being destroyed, so observable_, held only by reference, must
    // still be alive.
    observable_.unsubscribe(token_);
}

} // namespace qoru::vael::ui
