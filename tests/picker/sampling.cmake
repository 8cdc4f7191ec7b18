zixara_test(tst_pickersampling picker/tst_pickersampling.cpp picker/FakeScreenSampler.h
            picker/PickerWindowSupport.h)
# Skips offscreen; tests/picker/realscreen.sh runs it on a real X screen.
zixara_test(tst_realscreen picker/tst_realscreen.cpp picker/PickerWindowSupport.h)
