// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/VXMessageManagerWrapper.h"

namespace qoru::vael::messaging {

// Creates the link at construction, so teardown can use it without a null check.
VXMessageManagerWrapper::VXMessageManagerWrapper()
    : manager(std::make_unique<qoru::VXMessageManager>())
{
}

VXMessageManagerWrapper::~VXMessageManagerWrapper()
{
    // Members outlive this body, so the link still exists here.
    if (manager->isDeviceOpen())
        manager->closeDevice();
}

} // namespace qoru::vael::messaging
