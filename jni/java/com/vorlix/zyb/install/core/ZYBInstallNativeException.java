package com.vorlix.zyb.install.core;

/** A failure of the installer engine that the wizard must see. */
public class ZYBInstallNativeException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  static {
    NativeLibrary.load();
  }

  private final String javaMethod;
  private final String nativeCall;
  private final int returnCode;

  public ZYBInstallNativeException(String javaMethod, String nativeCall, int returnCode) {
    super(javaMethod + ": " + nativeCall + " returned " + returnCode);
    this.javaMethod = javaMethod;
    this.nativeCall = nativeCall;
    this.returnCode = returnCode;
  }

  public String getJavaMethod() {
    return javaMethod;
  }

  public String getNativeCall() {
    return nativeCall;
  }

  public int getReturnCode() {
    return returnCode;
  }

  /** Raises the exception from native code with a fixed code and texts. */
  public native void testException();
}
