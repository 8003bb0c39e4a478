# SPDX-License-Identifier: GPL-3.0-or-later
# Events, their worker-thread handler and the event/message translator, joined to vael_link.
target_sources(vael_link PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/events/CompoundEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/EventHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messaging/TalsenMessageTranslatorVX.cpp)
# Events carry the device-interface value types in their public fields.
target_link_libraries(vael_link
  PUBLIC vael::device_types
  PRIVATE spdlog::spdlog)
