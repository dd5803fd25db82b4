package com.vorlix.zyb.install.gui.wizard;

import com.vorlix.zyb.install.core.NativeLibrary;

/** A wizard page, validated by the engine's step of the page's id. */
public class SetupWizardPage {
  static {
    NativeLibrary.load();
  }

  /**
   * The step's code (0 valid); on failure its message is stored in
   * messages[0]. A value the page needs that is missing raises the native
   * exception with code 5.
   */
  public native int validateNative(String[] messages, int stepId, String prefix);
}
