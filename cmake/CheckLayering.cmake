# Only the windows and the message-box helpers may link QtWidgets; mail/ and mime/ link no Qt;
# base/ is the bottom layer and links nothing of the program's or Qt's.
foreach(lib velmora_base velmora_mail velmora_mime velmora_util velmora_settings velmora_rules
        velmora_net velmora_session velmora_watch velmora_displaytext)
  get_target_property(links ${lib} LINK_LIBRARIES)
  foreach(l ${links})
    if(l MATCHES "Widgets|Gui")
      message(FATAL_ERROR "${lib} must not link ${l}")
    endif()
    if(lib MATCHES "velmora_mail|velmora_mime" AND l MATCHES "Qt")
      message(FATAL_ERROR "${lib} must not link Qt (${l})")
    endif()
    if(lib STREQUAL "velmora_base" AND l)
      message(FATAL_ERROR "velmora_base must link nothing (${l})")
    endif()
  endforeach()
endforeach()
