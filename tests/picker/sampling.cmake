zixara_test(tst_pickersampling picker/tst_pickersampling.cpp picker/FakeScreenSampler.h
            picker/PickerWindowSupport.h)
