# SPDX-License-Identifier: GPL-3.0-or-later
# The device model's observable streams, its preset list and its global settings.
target_sources(vael_model PRIVATE
  GlobalSettingsModel.cpp
  ModelObservable.cpp
  PresetListModel.cpp
  VaelDeviceModelObservable.cpp)
