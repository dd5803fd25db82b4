package com.vorlix.zyb.install.core;

/** The native exception: Java method text, native call text, return code. */
public class ZYBInstallNativeException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  private final int returnCode;

  public ZYBInstallNativeException(String javaMethod, String nativeCall, int code) {
    super(javaMethod + ": " + nativeCall + " returned " + code);
    returnCode = code;
  }

  public int getReturnCode() {
    return returnCode;
  }
}
