# SPDX-License-Identifier: GPL-3.0-or-later
# Suites of the events, the event handler and the translator.
vael_test(NAME link_events_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/events/ConcurrentQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/events/EventTypeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/events/EventHandlerTest.cpp
  LIBS vael::link spdlog::spdlog)
vael_test(NAME link_translator_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/events/TalsenMessageTranslatorVXTest.cpp
  LIBS vael::link spdlog::spdlog)
