# Country flags: every two-letter code of Debian's famfamfam-flag-png, embedded as "PNG/" + the upper-case code.
set(SENTREL_FLAG_FOLDER "/usr/share/flags/countries/16x11" CACHE PATH "Folder of the 16x11 country flag pictures")
set(sentrel_flag_codes
    ad ae af ag ai al am an ao ar as at au aw ax az ba bb bd be bf bg bh bi
    bj bm bn bo br bs bt bv bw by bz ca cc cd cf cg ch ci ck cl cm cn co cr
    cs cu cv cx cy cz de dj dk dm do dz ec ee eg eh er es et fi fj fk fm fo
    fr ga gb gd ge gf gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht
    hu id ie il in io iq ir is it jm jo jp ke kg kh ki km kn kp kr kw ky kz
    la lb lc li lk lr ls lt lu lv ly ma mc md me mg mh mk ml mm mn mo mp mq
    mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz om pa pe
    pf pg ph pk pl pm pn pr ps pt pw py qa re ro rs ru rw sa sb sc sd se sg
    sh si sj sk sl sm sn so sr st sv sy sz tc td tf tg th tj tk tl tm tn to
    tr tt tv tw tz ua ug um us uy uz va vc ve vg vi vn vu wf ws ye yt za zm
    zw
)
set(sentrel_flag_files)
foreach(code IN LISTS sentrel_flag_codes)
    set(file "${SENTREL_FLAG_FOLDER}/${code}.png")
    string(TOUPPER "${code}" name)
    # The folder stays in the alias: Qt's resource macros read a bare alias "NO" (Norway) as false and drop it.
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "PNG/${name}")
    list(APPEND sentrel_flag_files "${file}")
endforeach()
qt_add_resources(sentrel_core sentrel_flags PREFIX "/" FILES ${sentrel_flag_files})
